// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/spin_edit.h"

#include "core/text/spin_text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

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

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    // The toolkit's spin box steps ten times for these; they are taken here and do nothing.
    const bool pageKey = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    const bool controlArrow = (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
                              event->modifiers().testFlag(Qt::ControlModifier);
    if (pageKey || controlArrow) {
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

} // namespace torvane
