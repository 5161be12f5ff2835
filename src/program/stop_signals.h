// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace torvane {

// Catches SIGINT, SIGTERM and SIGHUP for as long as it lives, so that a terminal's Ctrl+C, kill or
// a session logout ends the program the clean way instead of at once. The handler only sets a
// flag and writes a byte to a pipe, which an event loop can watch. One instance at a time; the
// signals get their default actions back when it ends.
class StopSignalCatch {
public:
    StopSignalCatch();
    ~StopSignalCatch();

    StopSignalCatch(const StopSignalCatch&) = delete;
    StopSignalCatch& operator=(const StopSignalCatch&) = delete;

    // True once a stop signal has arrived.
    bool requested() const;
    // Readable once a stop signal has arrived, until drain() reads it empty.
    int wakeUpDescriptor() const;
    void drain();
};

// The stop signals as a close request of the main window, delivered from the event loop.
class StopSignals final : public QObject {
    Q_OBJECT

public:
    explicit StopSignals(QObject* parent = nullptr);

signals:
    void stopRequested();

private:
    StopSignalCatch catch_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace torvane
