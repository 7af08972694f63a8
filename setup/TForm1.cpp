/*
 * Paints the full-window backdrop: a blue fade in 256 horizontal bands, with a shadowed product
 * name and tagline near the top left.
 */
#include "TForm1.h"

#include <QPainter>

namespace korvel::setup {

namespace {
QFont labelFont(int pixels, bool italic) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setItalic(italic);
    return f;
}

void shadowedText(QPainter& p, const QPoint& at, const QString& text) {
    p.setPen(Qt::black);
    // The shadow is drawn first, shifted 3 right and 2 down, and the white text then goes over it.
    p.drawText(at + QPoint(3, 2), text);
    p.setPen(Qt::white);
    p.drawText(at, text);
}
} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(tr("Setup"));
    // The size is fixed, so band and text positions never need to adapt.
    setFixedSize(712, 523);
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    setFont(f);
    // paintEvent covers every pixel, so Qt skips clearing the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TForm1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Band i covers rows [i*h/256, (i+1)*h/256): every row belongs to exactly one band.
    const int h = height();
    for (int i = 0; i < kBands; ++i) {
        // Example with h = 523: band 0 spans rows 0 to 1, band 1 rows 2 to 3, and band 255 rows
        // 520 to 522, while the blue runs from 255 down to 0.
        const int top = i * h / kBands;
        const int bottom = (i + 1) * h / kBands;
        p.fillRect(0, top, width(), bottom - top, QColor(0, 0, 255 - i));
    }
    p.setFont(labelFont(32, false));
    // drawText at a point puts the baseline there, so adding the ascent places the tops of the
    // letters 8 pixels below the edge.
    const int titleBottom = 8 + QFontMetrics(p.font()).ascent();
    shadowedText(p, QPoint(16, titleBottom), QStringLiteral("Korvel"));
    p.setFont(labelFont(24, true));
    // The tagline's baseline sits its own ascent plus 8 pixels below the title's baseline.
    shadowedText(p, QPoint(16, titleBottom + 8 + QFontMetrics(p.font()).ascent()),
                 tr("superior audio performance for extreme gamers"));
}

} // namespace korvel::setup
