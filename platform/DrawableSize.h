// The size in pixels of the drawable that the current OpenGL context draws
// into, asked of the GL window system (EGL or GLX) itself. SDL reports the
// size it asked for; in full screen without a window manager the window
// keeps its old size, and only the window system knows. Depends on SDL's
// GL function look-up only: nothing new is linked.
#pragma once

// True with the size when the current context's window system answers;
// false (the sizes untouched) when there is no context or no answer.
bool QueryCurrentDrawableSize(int* width, int* height);
