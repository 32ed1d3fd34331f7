/*
 * Builds the list of images for the generator, pairing a name and a logical size with a function
 * that paints it. Small helpers for panels, centred text, triangles and glyphs set the pen and
 * brush they need and leave them set. Factory functions wrap those helpers in lambdas that hold
 * their label, colour or state by value, so a spec stays usable after the factory has returned;
 * drawings without parameters are plain functions put straight into the list. Nothing is painted
 * here until a spec's draw is called with a painter, and coordinates are logical units, so one
 * drawing serves several scales.
 */
#include "ImageCatalogue.h"

#include <QFont>
#include <QPainterPath>
#include <QPolygonF>

namespace nuvela::images {

namespace {

// One flat, dark palette for the whole program.
namespace palette {
const QColor kWindow(0x10, 0x13, 0x17);
const QColor kPanel(0x1b, 0x1f, 0x25);
const QColor kRaised(0x2a, 0x2e, 0x35);
const QColor kPressed(0x3d, 0x43, 0x4c);
const QColor kLine(0x3a, 0x40, 0x4a);
const QColor kText(0xd8, 0xdd, 0xe5);
const QColor kDimText(0x8a, 0x93, 0xa0);
const QColor kGlyph(0xae, 0xb5, 0xbf);
// The three accents serve the login button's normal, hovered and pressed pictures in turn; the
// plain accent also draws the login chart and the selected strip tab's bar.
const QColor kAccent(0x2f, 0x7d, 0xe1);
const QColor kAccentLight(0x4a, 0x90, 0xee);
const QColor kAccentDark(0x1f, 0x5f, 0xb8);
const QColor kChosenTab(0x2c, 0x32, 0x3b);
const QColor kChosenBar(0xff, 0x80, 0x00);
const QColor kDanger(0xc6, 0x28, 0x28);
// Red marks a rise and green a fall, as is usual on Chinese market screens and the reverse of the
// Western habit.
const QColor kUp(0xe5, 0x39, 0x35);
const QColor kDown(0x2e, 0xb8, 0x5c);
const QColor kFormBand(0xe4, 0xe7, 0xeb);
const QColor kFormLine(0xc9, 0xce, 0xd6);
}  // namespace palette

// The size is in pixels, not points, so text keeps its proportion to the drawing whatever the DPI
// and grows only with the painter's scale. Hinting is off so that letter shapes are not bent to
// the pixel grid differently at each scale.
QFont font(int pixels, bool bold = false) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Inset by 0.5, a one-unit pen centred on the rectangle lies wholly inside the image: for 40x20
// the outline runs from 0.5 to 39.5 and covers 0 to 40. Without the inset, half of the border
// would be cut off.
QRectF inset(const QSizeF& size, qreal by) { return QRectF(QPointF(0, 0), size).adjusted(by, by, -by, -by); }

// Fill and border come from a single call, so the corners outside the radius stay unpainted and
// therefore transparent.
void roundedPanel(QPainter& p, const QSizeF& size, const QColor& fill, const QColor& border, qreal radius = 3) {
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(inset(size, 0.5), radius, radius);
}

// Centres both ways within the area; the text is neither shrunk nor wrapped, so the caller must
// pick an area wide enough.
void centredText(QPainter& p, const QRectF& area, const QString& text, const QFont& f, const QColor& color) {
    p.setFont(f);
    p.setPen(color);
    p.drawText(area, Qt::AlignCenter, text);
}

// ---- Toolbar: a labelled key cap per page, the separator, the row arrows.
ImageSpec toolbarButton(const QString& name, const QString& label) {
    // Counts characters, not pixels: the three-character 内外盘 gets 52, while 返回 and K线 get 40. At
    // 12 pixels a character, longer labels would soon outgrow 52.
    const int width = label.size() >= 3 ? 52 : 40;
    return {name, QSize(width, 20), [label](QPainter& p, const QSizeF& s) {
                roundedPanel(p, s, palette::kPanel, palette::kLine);
                centredText(p, QRectF(QPointF(0, 0), s), label, font(12), palette::kText);
            }};
}

void triangle(QPainter& p, const QRectF& box, Qt::ArrowType direction, const QColor& color) {
    QPolygonF points;
    const QPointF c = box.center();
    const qreal r = box.width() / 2;
    switch (direction) {
        case Qt::UpArrow:
            points << QPointF(c.x() - r, c.y() + r * 0.6) << QPointF(c.x() + r, c.y() + r * 0.6)
                   << QPointF(c.x(), c.y() - r * 0.6);
            break;
        case Qt::DownArrow:
            points << QPointF(c.x() - r, c.y() - r * 0.6) << QPointF(c.x() + r, c.y() - r * 0.6)
                   << QPointF(c.x(), c.y() + r * 0.6);
            break;
        case Qt::LeftArrow:
            points << QPointF(c.x() + r * 0.6, c.y() - r) << QPointF(c.x() + r * 0.6, c.y() + r)
                   << QPointF(c.x() - r * 0.6, c.y());
            break;
        // Takes the right arrow, and would also take Qt::NoArrow.
        default:
            points << QPointF(c.x() - r * 0.6, c.y() - r) << QPointF(c.x() - r * 0.6, c.y() + r)
                   << QPointF(c.x() + r * 0.6, c.y());
            break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(points);
}

ImageSpec rowArrow(const QString& name, Qt::ArrowType direction) {
    return {name, QSize(20, 20), [direction](QPainter& p, const QSizeF& s) {
                roundedPanel(p, s, palette::kPanel, palette::kLine);
                triangle(p, QRectF(6, 6, 8, 8), direction, palette::kText);
            }};
}

// At the listed width of 9 the line sits at x 4.5, the middle of a pixel column, so it stays sharp
// under antialiasing. It runs from y 3 to 17.
void separator(QPainter& p, const QSizeF& s) {
    p.setPen(QPen(palette::kLine, 1));
    p.drawLine(QPointF(s.width() / 2, 3), QPointF(s.width() / 2, s.height() - 3));
}

// Has no detail that changes from left to right, so the picture can be widened without visible
// distortion; the bottom unit is the dividing line.
void titleBar(QPainter& p, const QSizeF& s) {
    p.fillRect(QRectF(QPointF(0, 0), s), palette::kWindow);
    p.fillRect(QRectF(0, s.height() - 1, s.width(), 1), QColor(0x2c, 0x31, 0x3a));
}

// A three-candle mark and the name.
void candles(QPainter& p, qreal x, qreal baseline, qreal scale) {
    // Offsets grow downwards from baseline, which is thus the mark's upper reference, not its
    // foot. Each body is 4 wide and 6 high before scaling: the first bar at scale 1 has its wick
    // from 6 to 20 and its body from 10 to 16. The mark is 16 units wide in all.
    const struct {
        qreal dx, top, body, bottom;
        QColor color;
    } bars[] = {{0, 6, 10, 20, palette::kDown}, {6, 2, 6, 16, palette::kUp}, {12, 4, 8, 22, palette::kUp}};
    for (const auto& bar : bars) {
        const qreal cx = x + (bar.dx + 2) * scale;
        p.setPen(QPen(bar.color, 1));
        p.drawLine(QPointF(cx, baseline + bar.top * scale), QPointF(cx, baseline + bar.bottom * scale));
        p.fillRect(QRectF(cx - 2 * scale, baseline + bar.body * scale, 4 * scale, 6 * scale), bar.color);
    }
}

// The divisor 24 gives the listed 24-unit height a scale of 1, so the mark ends at x 16. The text
// positions are fixed and do not follow the height.
void logo(QPainter& p, const QSizeF& s) {
    candles(p, 0, 0, s.height() / 24.0);
    p.setFont(font(18, true));
    p.setPen(palette::kText);
    p.drawText(QRectF(22, 0, 70, s.height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("nuvela"));
    p.setFont(font(13));
    p.setPen(palette::kDimText);
    p.drawText(QRectF(94, 0, s.width() - 94, s.height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("行情"));
}

// ---- Window buttons of the title bar and the login window.
enum class Glyph { Minimize, Maximize, Close };

void glyph(QPainter& p, const QSizeF& s, Glyph kind, const QColor& color) {
    p.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::SquareCap));
    // The maximize square must stay an outline, whatever brush the pressed background left behind.
    p.setBrush(Qt::NoBrush);
    // Thirty percent of the width is taken off on all four sides: a 20-unit button leaves a box
    // from 6 to 14. The width sets the vertical margin too, so this suits square buttons.
    const QRectF box = inset(s, s.width() * 0.3);
    switch (kind) {
        case Glyph::Minimize:
            p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
            break;
        case Glyph::Maximize: p.drawRect(box); break;
        case Glyph::Close:
            p.drawLine(box.topLeft(), box.bottomRight());
            p.drawLine(box.topRight(), box.bottomLeft());
            break;
    }
}

// The normal state paints only the glyph and leaves the background transparent, letting the title
// bar show through. Pressed, the close button turns red and the others grey, with a white glyph.
ImageSpec windowButton(const QString& name, Glyph kind, bool pressed) {
    return {name, QSize(20, 20), [kind, pressed](QPainter& p, const QSizeF& s) {
                if (pressed) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(kind == Glyph::Close ? palette::kDanger : palette::kPressed);
                    p.drawRoundedRect(QRectF(QPointF(0, 0), s), 3, 3);
                }
                glyph(p, s, kind, pressed ? Qt::white : palette::kGlyph);
            }};
}

// ---- Login window: a dark field with the name, a small chart, and a light band at the
// bottom that holds the form (its labels are black).
void loginBackground(QPainter& p, const QSizeF& s) {
    // Painted back to front: field, grid, chart, texts, then the form band. The fixed coordinates
    // fit the listed 713x374, so a new size means moving them by hand.
    p.fillRect(QRectF(QPointF(0, 0), s), palette::kWindow);
    p.setPen(QPen(QColor(0x1c, 0x21, 0x28), 1));
    // Starting at 0.5 puts the one-unit grid lines on whole pixels. The grid stops at 318, just
    // above the form band at 322.
    for (qreal x = 0.5; x < s.width(); x += 40) p.drawLine(QPointF(x, 0), QPointF(x, 318));
    for (qreal y = 0.5; y < 318; y += 40) p.drawLine(QPointF(0, y), QPointF(s.width(), y));
    QPainterPath line;
    // These are y positions, so a smaller number is higher on the picture: the line climbs from
    // 250 to 150 while x goes from 330 to 690.
    const qreal points[] = {250, 238, 244, 226, 231, 214, 220, 205, 212, 190, 198, 186, 170, 176, 158, 150};
    for (int i = 0; i < 16; ++i) {
        const QPointF point(330 + i * 24, points[i]);
        i == 0 ? line.moveTo(point) : line.lineTo(point);
    }
    // No brush has been set up to here, which matters because drawPath would otherwise fill the
    // area under the open line.
    p.setPen(QPen(palette::kAccent, 2));
    p.drawPath(line);
    // One bar per step between two points, hence 15 bars for 16 points; a sixteenth would read
    // past the array. Bars stand on y 300, with heights cycling through 12, 18, 24, 30 and 36. The
    // first step, 250 to 238, is a rise and gives a red bar 12 high, centred at x 342 between its
    // points at 330 and 354.
    for (int i = 0; i < 15; ++i) {
        const bool up = points[i + 1] < points[i];
        const QColor color = up ? palette::kUp : palette::kDown;
        p.fillRect(QRectF(338 + i * 24, 300 - (i % 5) * 6 - 12, 8, (i % 5) * 6 + 12), color);
    }
    candles(p, 40, 64, 1.6);
    p.setFont(font(34, true));
    p.setPen(palette::kText);
    p.drawText(QRectF(80, 56, 420, 48), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("nuvela"));
    p.setFont(font(20));
    p.drawText(QRectF(40, 116, 420, 30), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("期货行情交易终端"));
    p.setFont(font(13));
    p.setPen(palette::kDimText);
    p.drawText(QRectF(40, 150, 420, 22), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("行情 · 图表 · 交易"));
    // The band takes the remaining 52 units of the 374; its edge line goes on afterwards, or the
    // band would cover it.
    p.fillRect(QRectF(0, 322, s.width(), s.height() - 322), palette::kFormBand);
    p.fillRect(QRectF(0, 322, s.width(), 1), palette::kFormLine);
}

// The caption is part of the picture, so a change of wording means generating the images again.
// With no border pen the shape can use the full size without an inset.
ImageSpec loginButton(const QString& name, const QColor& fill) {
    return {name, QSize(80, 26), [fill](QPainter& p, const QSizeF& s) {
                p.setPen(Qt::NoPen);
                p.setBrush(fill);
                p.drawRoundedRect(QRectF(QPointF(0, 0), s), 4, 4);
                centredText(p, QRectF(QPointF(0, 0), s), QStringLiteral("登录"), font(14, true), Qt::white);
            }};
}

// ---- Tab strip under the price table: tabs hang from the table, their sides slanted so
// that overlapping tabs read as a row of sheets.
ImageSpec stripTab(const QString& name, bool selected) {
    // The shape is wide at the top and narrows downwards: at 96x20 it goes from 0.5 to 95.5 above
    // and from 8 to 88 below. The corners beside the slants stay transparent, so a neighbouring
    // tab can show there.
    return {name, QSize(96, 20), [selected](QPainter& p, const QSizeF& s) {
                const qreal slant = 8;
                QPolygonF shape;
                shape << QPointF(0.5, 0) << QPointF(s.width() - 0.5, 0) << QPointF(s.width() - slant, s.height() - 0.5)
                      << QPointF(slant, s.height() - 0.5);
                p.setPen(QPen(selected ? palette::kDimText : palette::kLine, 1));
                p.setBrush(selected ? QColor(Qt::black) : palette::kRaised);
                p.drawPolygon(shape);
                // The bar keeps 2 units clear of the slanted sides, running from x 10 to 86 at y
                // 17 to 19.
                if (selected)
                    p.fillRect(QRectF(slant + 2, s.height() - 3, s.width() - 2 * slant - 4, 2), palette::kAccent);
            }};
}

// The dividing line is on the left edge for both directions, so the two arrows are not mirror
// images of each other.
ImageSpec stripArrow(const QString& name, Qt::ArrowType direction, bool pressed) {
    return {name, QSize(20, 20), [direction, pressed](QPainter& p, const QSizeF& s) {
                p.fillRect(QRectF(QPointF(0, 0), s), pressed ? palette::kPressed : palette::kRaised);
                p.fillRect(QRectF(0, 0, 1, s.height()), palette::kLine);
                triangle(p, QRectF(6, 6, 8, 8), direction, pressed ? QColor(Qt::white) : palette::kText);
            }};
}

// ---- News screen: category segments, vertical sub-category segments, page buttons.
ImageSpec flatBlock(const QString& name, QSize size, const QColor& fill, const QColor& border) {
    return {name, size, [fill, border](QPainter& p, const QSizeF& s) {
                p.fillRect(QRectF(QPointF(0, 0), s), fill);
                p.setPen(QPen(border, 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(inset(s, 0.5));
            }};
}

// A chosen tab: a raised dark block with an orange bar along one edge, so the orange title
// on it stays readable.
ImageSpec chosenTab(const QString& name, QSize size, Qt::Edge barEdge) {
    // Only the left edge is told apart; another value puts the bar at the bottom. The bar is
    // painted last because it must cover the border on its edge: for 80x25 it fills y 23 to 25
    // across the full width.
    return {name, size, [barEdge](QPainter& p, const QSizeF& s) {
                p.fillRect(QRectF(QPointF(0, 0), s), palette::kChosenTab);
                p.setPen(QPen(palette::kLine, 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(inset(s, 0.5));
                const qreal bar = 2;
                const QRectF edge = barEdge == Qt::LeftEdge ? QRectF(0, 0, bar, s.height())
                                                            : QRectF(0, s.height() - bar, s.width(), bar);
                p.fillRect(edge, palette::kChosenBar);
            }};
}

}  // namespace

// Names must stay unique, since the generator uses them as file names and a second entry would
// overwrite the first. The list holds 39 specs and is built anew on each call.
std::vector<ImageSpec> imageCatalogue() {
    std::vector<ImageSpec> images;
    // The toolbar's image names carry the "language" suffix of the strings table (Hans).
    const std::pair<const char*, const char*> toolbar[] = {
        {"back", "返回"},    {"news", "资讯"},  {"price", "报价"},  {"acm", "分时"},
        {"kline", "K线"},    {"acc", "闪电"},   {"detail", "明细"}, {"statistics", "统计"},
        {"inout", "内外盘"}, {"trade", "交易"}, {"reflush", "刷新"}};
    // The suffix is added here, so "back" becomes "backHans". The labels are UTF-8 bytes and have
    // to be decoded as such for the character count in toolbarButton to be right.
    for (const auto& [name, label] : toolbar)
        images.push_back(toolbarButton(QString::fromUtf8(name) + "Hans", QString::fromUtf8(label)));
    images.push_back({"sepHans", QSize(9, 20), separator});
    images.push_back(rowArrow("up", Qt::UpArrow));
    images.push_back(rowArrow("down", Qt::DownArrow));
    images.push_back({"title_bar", QSize(16, 64), titleBar});
    images.push_back({"nuvela_soft", QSize(132, 24), logo});

    images.push_back(windowButton("w_min_normal", Glyph::Minimize, false));
    images.push_back(windowButton("w_min_press", Glyph::Minimize, true));
    images.push_back(windowButton("w_max_normal", Glyph::Maximize, false));
    images.push_back(windowButton("w_max_press", Glyph::Maximize, true));
    images.push_back(windowButton("w_close_normal", Glyph::Close, false));
    images.push_back(windowButton("w_close_press", Glyph::Close, true));

    images.push_back({"login_bg", QSize(713, 374), loginBackground});
    images.push_back(loginButton("login_normal", palette::kAccent));
    images.push_back(loginButton("login_over", palette::kAccentLight));
    images.push_back(loginButton("login_press", palette::kAccentDark));
    images.push_back(windowButton("close_normal", Glyph::Close, false));
    images.push_back(windowButton("close_press", Glyph::Close, true));

    images.push_back(stripTab("baojia_tabs_noselected", false));
    images.push_back(stripTab("baojia_tabs_selected", true));
    images.push_back(stripArrow("baojia_tabs_left", Qt::LeftArrow, false));
    images.push_back(stripArrow("baojia_tabs_left_press", Qt::LeftArrow, true));
    images.push_back(stripArrow("baojia_tabs_right", Qt::RightArrow, false));
    images.push_back(stripArrow("baojia_tabs_right_press", Qt::RightArrow, true));

    images.push_back(chosenTab("news_tab_background", QSize(80, 25), Qt::BottomEdge));
    images.push_back(flatBlock("news_tab_b", QSize(20, 80), palette::kPanel, palette::kLine));
    images.push_back(chosenTab("news_tab_b_sele", QSize(20, 80), Qt::LeftEdge));
    images.push_back(flatBlock("news_button_b", QSize(50, 25), palette::kPanel, palette::kLine));
    images.push_back(chosenTab("news_button_b_select", QSize(50, 25), Qt::BottomEdge));
    return images;
}

}  // namespace nuvela::images
