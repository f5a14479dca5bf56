/*
 * Draws a square app icon: the application's window icon when one is set, otherwise a rounded tile
 * filled with the accent gradient and carrying a symbol in the on-accent ink.
 */
#include "ZantrelUI/design/AppIconView.h"

#include "ZantrelUI/design/GlassAccessibility.h"
#include "ZantrelUI/design/Symbols.h"
#include "ZantrelUI/design/Tokens.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace ZantrelUI {

// Width and height are both side, so the tile and its corner radius are always square.
AppIconView::AppIconView(int side, QWidget* parent) : GlassWidget(parent), side_(side) {
    setFixedSize(side, side);
    // Decorative: the app's name is next to it.
    hideFromAccessibility(this);
}

bool AppIconView::applicationHasIcon() { return !QGuiApplication::windowIcon().isNull(); }

void AppIconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    if (applicationHasIcon()) {
        QGuiApplication::windowIcon().paint(&painter, rect());
        return;
    }
    const ColorScheme s = scheme();
    QPainterPath tile;
    // The corner radius is 22.5% of each side, so a 64-pixel icon gets 14.4. The half-pixel inset
    // keeps the antialiased edge inside the widget.
    tile.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), box.width() * 0.225, box.height() * 0.225);
    painter.fillPath(tile, environment().accent.gradient(box, s));
    // 22% comes off every side, so the symbol fills the middle 56%, about 35.8 pixels on a
    // 64-pixel tile.
    const qreal inset = box.width() * 0.22;
    Symbols::paint(painter, QStringLiteral("text.viewfinder"), box.adjusted(inset, inset, -inset, -inset),
                   Ink::onAccent().resolve(s));
}

}  // namespace ZantrelUI
