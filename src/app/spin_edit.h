// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include <QAbstractSpinBox>

namespace torvane {

// An integer spin edit without limits: its text is free, the arrows and the Up and Down keys
// step by 10, and a text that is not a valid integer counts as 0.
class SpinEdit final : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent);

    std::int32_t value() const;
    void setValue(std::int32_t value);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
};

} // namespace torvane
