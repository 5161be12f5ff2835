// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <functional>

#include <QString>

namespace torvane {

// The caption of the program's error boxes and the name it goes by.
inline constexpr char kApplicationTitle[] = "TORVANE";

// Shows an error to the user. The default opens a modal box with the error icon and one OK
// button, the reason, when there is one, beneath the text; tests put their own in its place to
// see the caption, text and reason without a person.
using ErrorReporter =
    std::function<void(const QString& caption, const QString& text, const QString& reason)>;

void setErrorReporter(ErrorReporter reporter);

// The text of the box: the message, with a full stop appended when its last character sorts
// after the full stop (as a letter or a digit does).
QString errorBoxText(const QString& message);

// A file's name as the boxes show it: the bytes the system call is given for it, as printableName
// shows them.
QString shownFileName(const QString& path);

// Reports an error that escaped the handling of a window message; processing then goes on.
void reportError(const std::exception& error);

} // namespace torvane
