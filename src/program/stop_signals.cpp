// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/stop_signals.h"

#include <QSocketNotifier>

namespace torvane {

StopSignals::StopSignals(StopSignalCatch& caught, QObject* parent)
    : QObject(parent)
    , caught_(caught)
    , notifier_(new QSocketNotifier(caught.wakeUpDescriptor(), QSocketNotifier::Read, this))
{
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        caught_.drain();
        emit stopRequested();
    });
}

} // namespace torvane
