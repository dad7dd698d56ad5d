// Message boxes for the few moments the game must tell or ask the player
// something outside its own screens. Every message also goes to the log; a
// headless run (no display, an offscreen or dummy video driver, or a frame
// limit set for automation) only logs and never waits for an answer.
#pragma once

struct SDL_Window;

enum class MessageIcon { Error, Warning, Information };

// True when no one can answer a message box.
bool IsHeadlessRun();

// Shows a message with an OK button; returns once it is dismissed.
void ShowMessageBox(const char* caption, const char* text, MessageIcon icon = MessageIcon::Warning,
                    SDL_Window* parent = nullptr);

// Asks with OK and Cancel; true for OK. A headless run, or a box that cannot
// be shown, answers headlessAnswer.
bool AskOkCancel(const char* caption, const char* text, bool headlessAnswer,
                 SDL_Window* parent = nullptr);
