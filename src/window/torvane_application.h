// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace torvane {

// The application object. An exception that escapes the handling of any window message is
// caught here and shown in the error box; message processing then goes on.
class TorvaneApplication final : public QApplication {
    Q_OBJECT

public:
    TorvaneApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace torvane
