#pragma once
// The backdrop that stays behind the setup's dialogs for the whole installation.

#include <QWidget>

namespace korvel::setup {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    static constexpr int kBands = 256;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvel::setup
