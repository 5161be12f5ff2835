// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace torvane {

// Turns SIGINT, SIGTERM and SIGHUP into a close request of the main window, so that a terminal's
// Ctrl+C or a session logout ends the program the same clean way as the close box. The signal
// handler only writes a byte to a pipe; the window is closed from the event loop.
class StopSignals final : public QObject {
    Q_OBJECT

public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

signals:
    void stopRequested();

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace torvane
