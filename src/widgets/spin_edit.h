// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include <QAbstractSpinBox>

namespace torvane {

// An integer spin edit without limits: its text is free, the arrows and the Up and Down keys
// step by 10, and a text that is not a valid integer counts as 0. Nothing else steps it: Page Up,
// Page Down, Ctrl with Up or Down and the mouse wheel leave it as it is, so that a scroll over the
// front panel never changes the sampling.
class SpinEdit final : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent);

    std::int32_t value() const;
    void setValue(std::int32_t value);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace torvane
