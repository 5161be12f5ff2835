// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/error_box.h"

#include <vector>

#include <QLocale>
#include <QString>

namespace torvane::testing {

// French regional settings for the window under test, and error boxes recorded instead of shown;
// both are put back when it goes. A test that must see captions sets a reporter of its own.
class FrenchSettings {
public:
    FrenchSettings()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        setErrorReporter(
            [this](const QString&, const QString& text) { errorBoxes.push_back(text); });
    }
    ~FrenchSettings()
    {
        setErrorReporter(nullptr);
        QLocale::setDefault(QLocale::c());
    }
    FrenchSettings(const FrenchSettings&) = delete;
    FrenchSettings& operator=(const FrenchSettings&) = delete;

    std::vector<QString> errorBoxes; // the text of every box that would have opened
};

} // namespace torvane::testing
