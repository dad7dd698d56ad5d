// Support for LeakSanitizer's reports in a sanitized build.
#pragma once

// Keeps every shared library loaded now loaded until the process ends. The
// OpenGL driver is loaded when the first context is made and unloaded when
// the video system stops; a leak of the driver's, reported at exit, would
// then show no library name, and the leak suppressions, which name the
// library, could not match it. Does nothing outside AddressSanitizer
// builds.
void KeepLoadedLibrariesForLeakReports();
