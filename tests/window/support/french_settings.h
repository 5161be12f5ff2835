// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/error_box.h"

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
        setErrorReporter([this](const QString&, const QString& text, const QString& reason) {
            errorBoxes.push_back(text);
            errorReasons.push_back(reason);
        });
    }
    ~FrenchSettings()
    {
        setErrorReporter(nullptr);
        QLocale::setDefault(QLocale::c());
    }
    FrenchSettings(const FrenchSettings&) = delete;
    FrenchSettings& operator=(const FrenchSettings&) = delete;

    std::vector<QString> errorBoxes;   // the text of every box that would have opened
    std::vector<QString> errorReasons; // and the reason beneath it, empty where there is none
};

} // namespace torvane::testing
