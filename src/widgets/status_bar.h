// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include <QFrame>
#include <QLabel>

namespace torvane {

// The status bar with its five panels: the four readouts and the acquisition state. The last
// panel reaches the bar's right end.
class StatusBar final : public QFrame {
    Q_OBJECT

public:
    static constexpr int kPanelCount = 5;

    explicit StatusBar(QWidget* parent);

    QString panelText(int index) const { return panels_.at(index)->text(); }
    void setPanelText(int index, const QString& text) { panels_.at(index)->setText(text); }
    QRect panelGeometry(int index) const { return panels_.at(index)->geometry(); }
    void setTextColour(const QColor& colour);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<QLabel*, kPanelCount> panels_{};
};

} // namespace torvane
