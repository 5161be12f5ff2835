// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/spin_edit.h"

#include "core/spin_text.h"

#include <QLineEdit>

namespace torvane {

SpinEdit::SpinEdit(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setValue(0);
}

std::int32_t SpinEdit::value() const
{
    return parseSpinText(lineEdit()->text().toStdString());
}

void SpinEdit::setValue(std::int32_t value)
{
    lineEdit()->setText(QString::number(value));
}

void SpinEdit::stepBy(int steps)
{
    setValue(stepSpinValue(value(), steps));
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

} // namespace torvane
