// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/stop_signal_catch.h"

#include <QObject>

class QSocketNotifier;

namespace torvane {

// The stop signals caught as a close request of the main window, delivered from the event loop,
// those that came before it runs included.
class StopSignals final : public QObject {
    Q_OBJECT

public:
    explicit StopSignals(StopSignalCatch& caught, QObject* parent = nullptr);

signals:
    void stopRequested();

private:
    StopSignalCatch& caught_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace torvane
