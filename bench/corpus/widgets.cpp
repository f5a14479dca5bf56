// corpus-widgets SPEC.json OUT.png
// corpus-widgets --pdf SPEC.json OUT.pdf
//
// Draws one of the wide set's screen models (screens.mjs) as a Qt widget window and saves
// what the window shows, or lays it out on a PDF page for pdftoppm to render. The spec
// holds the model, the font family, its pixel size and whether the look is dark.

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Everything loadSpec read: model is the screen model, and colours maps role names to colour
// strings, with its "plain" entry used for any role it lacks.
struct Spec {
    QJsonObject model;
    QFont font;
    bool dark = false;
    QJsonObject colours;
};

// Gives nullopt only when the file cannot be opened. Text that does not parse as a JSON object
// yields an empty object, so every field takes its default: an empty model, an empty family, 14
// pixels, the light look and no colours.
std::optional<Spec> loadSpec(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    Spec spec;
    spec.model = object.value(QStringLiteral("model")).toObject();
    spec.font = QFont(object.value(QStringLiteral("family")).toString());
    // A missing or non-numeric "size" gives 14.
    spec.font.setPixelSize(object.value(QStringLiteral("size")).toInt(14));
    spec.dark = object.value(QStringLiteral("dark")).toBool();
    spec.colours = object.value(QStringLiteral("colours")).toObject();
    return spec;
}

// Anything but an array gives an empty list. A non-string item becomes an empty string rather than
// being dropped, so a row's cells keep their column positions.
QStringList strings(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& item : value.toArray())
        out.append(item.toString());
    return out;
}

// A role missing from the colours, or not a string there, takes the "plain" entry's colour
// instead.
QColor roleColour(const Spec& spec, const QString& role) {
    const QString name = spec.colours.value(role).toString(spec.colours.value(QStringLiteral("plain")).toString());
    return QColor(name);
}

// Sets the application palette, so it must run before the windows are built, as savePicture does.
// The light look keeps the style's own palette, and the PDF path never calls this.
void applyPalette(const Spec& spec) {
    if (!spec.dark)
        return;
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2a, 0x2b, 0x2e));
    palette.setColor(QPalette::Base, QColor(0x1f, 0x20, 0x23));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x28, 0x2c));
    palette.setColor(QPalette::Button, QColor(0x33, 0x35, 0x39));
    // The three text roles share one light grey, readable on each of the dark backgrounds above.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(0xe6, 0xe6, 0xe6));
    QApplication::setPalette(palette);
}

// Any "lines" key makes the screen a text screen, which both savers check before menu or widget
// screens.
bool isText(const Spec& spec) { return spec.model.contains(QStringLiteral("lines")); }

// A code editor's view of a text screen: every line in its role's colour, no wrapping.
QWidget* textWindow(const Spec& spec) {
    auto* editor = new QPlainTextEdit;
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setFont(spec.font);
    const QJsonArray lines = spec.model.value(QStringLiteral("lines")).toArray();
    QTextCursor cursor(editor->document());
    int longest = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject line = lines[i].toObject();
        QTextCharFormat format;
        format.setForeground(roleColour(spec, line.value(QStringLiteral("role")).toString()));
        // A new document already holds one empty block, so a block is added only between lines;
        // adding one for the first line would leave an empty first line.
        if (i > 0)
            cursor.insertBlock();
        const QString text = line.value(QStringLiteral("text")).toString();
        cursor.insertText(text, format);
        // Widths are in pixels of the spec's font, so the longest line sets the editor's width
        // even with proportional fonts.
        longest = std::max(longest, QFontMetrics(spec.font).horizontalAdvance(text));
    }
    const QFontMetrics metrics(spec.font);
    // With wrapping and scroll bars off, this fixed size is what shows every line. The width
    // allows 40 pixels for frame and margins, and the height one extra line plus 24. For example,
    // 10 lines at a line spacing of 17 give 11 × 17 + 24 = 211 pixels.
    editor->setFixedSize(longest + 40, static_cast<int>(lines.size() + 1) * metrics.lineSpacing() + 24);
    return editor;
}

// Hides the branch indentation and sizes columns to their contents without stretching the last
// one, so fitListView can total the section sizes to get the table's real width.
QTreeWidget* listView(const Spec& spec) {
    auto* tree = new QTreeWidget;
    tree->setRootIsDecorated(false);
    tree->setAlternatingRowColors(true);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setHeaderLabels(strings(spec.model.value(QStringLiteral("header"))));
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    // Each item is created with the tree as its parent, and the tree owns it.
    for (const QJsonValue& row : spec.model.value(QStringLiteral("rows")).toArray())
        new QTreeWidgetItem(tree, strings(row));
    return tree;
}

// Sizes a list view to show every row and column once it has been laid out.
void fitListView(QTreeWidget* tree) {
    // The row rectangles and section sizes are only meaningful once the tree has been shown and
    // laid out. For example, a 24-pixel header, a 1-pixel frame and three 20-pixel rows give 24 +
    // 2 + 4 + 60 = 90.
    int height = tree->header()->height() + 2 * tree->frameWidth() + 4;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        height += tree->visualItemRect(tree->topLevelItem(i)).height();
    int width = 2 * tree->frameWidth() + 4;
    for (int c = 0; c < tree->columnCount(); ++c)
        width += tree->header()->sectionSize(c);
    tree->setFixedSize(width, height);
}

// Adds title, text lines, bullet items, list and buttons from top to bottom, an order that savePdf
// copies. It writes *tree only when the model has a "header", so the caller's null stays
// otherwise.
QWidget* widgetWindow(const Spec& spec, QTreeWidget** tree) {
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(8);
    const QString title = spec.model.value(QStringLiteral("title")).toString();
    if (!title.isEmpty()) {
        auto* label = new QLabel(title);
        QFont bold = spec.font;
        bold.setBold(true);
        // Integer arithmetic: a 14-pixel font gives a 16-pixel title.
        bold.setPixelSize(spec.font.pixelSize() * 115 / 100);
        label->setFont(bold);
        layout->addWidget(label);
    }
    for (const QString& line : strings(spec.model.value(QStringLiteral("text"))))
        layout->addWidget(new QLabel(line));
    for (const QString& item : strings(spec.model.value(QStringLiteral("items"))))
        layout->addWidget(new QLabel(QStringLiteral("•  ") + item));
    if (spec.model.contains(QStringLiteral("header"))) {
        *tree = listView(spec);
        layout->addWidget(*tree);
    }
    const QStringList buttons = strings(spec.model.value(QStringLiteral("buttons")));
    if (!buttons.isEmpty()) {
        auto* row = new QHBoxLayout;
        // The stretch comes first, so the buttons sit at the right.
        row->addStretch();
        for (const QString& text : buttons)
            row->addWidget(new QPushButton(text));
        layout->addLayout(row);
    }
    return window;
}

// Each entry is an array of label and shortcut. A missing shortcut becomes an empty string after
// the tab.
QMenu* menuWindow(const Spec& spec) {
    auto* menu = new QMenu;
    for (const QJsonValue& entry : spec.model.value(QStringLiteral("menu")).toArray()) {
        const QStringList parts = strings(entry);
        // The text after a tab is the menu's shortcut column.
        menu->addAction(parts.value(0) + u'\t' + parts.value(1));
    }
    return menu;
}

// Picks the window kind with text first, then menu, then widgets. Returns 0 when the grab was
// saved and 1 otherwise. The unique_ptr owns the window, and the window owns its children.
int savePicture(const Spec& spec, const QString& out) {
    applyPalette(spec);
    QTreeWidget* tree = nullptr;
    std::unique_ptr<QWidget> window;
    if (isText(spec))
        window.reset(textWindow(spec));
    else if (spec.model.contains(QStringLiteral("menu")))
        window.reset(menuWindow(spec));
    else
        window.reset(widgetWindow(spec, &tree));
    // Showing the window and running the event loop lays it out, which fitListView needs before it
    // can measure.
    window->show();
    QApplication::processEvents();
    if (tree != nullptr)
        fitListView(tree);
    // The list's new fixed size changes the window's size hint, and the second processEvents
    // applies the resize before the grab.
    window->adjustSize();
    QApplication::processEvents();
    return window->grab().save(out) ? 0 : 1;
}

// A PDF page laid out by hand: lines top to bottom, a table's rows between rules.
int savePdf(const Spec& spec, const QString& out) {
    // At 96 dots per inch, the pixel widths and heights measured below serve directly as page
    // coordinates.
    QPdfWriter writer(out);
    writer.setResolution(96);
    const QFontMetrics metrics(spec.font);
    const int margin = 40;
    // Lines are spaced 1.3 times the font's spacing with integer rounding down: 17 gives 22.
    const int lineHeight = metrics.lineSpacing() * 13 / 10;
    QList<std::pair<QString, QColor>> lines;
    QList<QStringList> table;
    if (isText(spec)) {
        for (const QJsonValue& value : spec.model.value(QStringLiteral("lines")).toArray()) {
            const QJsonObject line = value.toObject();
            lines.append({line.value(QStringLiteral("text")).toString(),
                          roleColour(spec, line.value(QStringLiteral("role")).toString())});
        }
    } else {
        const QString title = spec.model.value(QStringLiteral("title")).toString();
        if (!title.isEmpty())
            lines.append({title, Qt::black});
        for (const QString& line : strings(spec.model.value(QStringLiteral("text"))))
            lines.append({line, Qt::black});
        for (const QString& item : strings(spec.model.value(QStringLiteral("items"))))
            lines.append({QStringLiteral("•  ") + item, Qt::black});
        if (spec.model.contains(QStringLiteral("header"))) {
            table.append(strings(spec.model.value(QStringLiteral("header"))));
            for (const QJsonValue& row : spec.model.value(QStringLiteral("rows")).toArray())
                table.append(strings(row));
        }
        // Menu entries join label and shortcut with four spaces, and the buttons are joined with
        // five.
        for (const QJsonValue& entry : spec.model.value(QStringLiteral("menu")).toArray())
            lines.append({strings(entry).join(QStringLiteral("    ")), Qt::black});
        const QStringList buttons = strings(spec.model.value(QStringLiteral("buttons")));
        if (!buttons.isEmpty())
            lines.append({buttons.join(QStringLiteral("     ")), Qt::black});
    }
    // Rows may differ in length, so the list grows to the longest row. Each width is the widest
    // cell plus two average character widths plus 8.
    QList<int> columns;
    for (const QStringList& row : table)
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (columns.size() <= c)
                columns.append(0);
            columns[c] = std::max(columns[c], metrics.horizontalAdvance(row[c]) + 2 * metrics.averageCharWidth() + 8);
        }
    int width = 0;
    for (const auto& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line.first));
    int tableWidth = 0;
    for (int column : columns)
        tableWidth += column;
    // The page fits the longer of the widest line and the table, with a margin on each side.
    width = std::max(width, tableWidth) + 2 * margin;
    // One spare line height below the content. For example, 3 lines and 4 table rows at 22 give 8
    // × 22 + 80 = 256.
    const int height = static_cast<int>(lines.size() + table.size() + 1) * lineHeight + 2 * margin;
    // Page sizes are given in points, 72 per inch: an 800-pixel width becomes 600 points.
    writer.setPageSize(QPageSize(QSizeF(width, height) * 72.0 / 96.0, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setFont(spec.font);
    int y = margin;
    // The table comes after the title and text, before the buttons, as in the windows.
    const qsizetype tableAt = isText(spec)
                                  ? lines.size()
                                  : std::min<qsizetype>(lines.size(), (spec.model.value(QStringLiteral("title")).toString().isEmpty() ? 0 : 1) +
                                                                          strings(spec.model.value(QStringLiteral("text"))).size() +
                                                                          strings(spec.model.value(QStringLiteral("items"))).size());
    // Text is drawn at its baseline, ascent below the top of its line, and y then moves down one
    // line.
    auto drawLine = [&](const std::pair<QString, QColor>& line) {
        painter.setPen(line.second);
        painter.drawText(margin, y + metrics.ascent(), line.first);
        y += lineHeight;
    };
    for (qsizetype i = 0; i < tableAt; ++i)
        drawLine(lines[i]);
    // Row 0 is the header, underlined more heavily than the data rows. Each rule lies 3 units
    // above the next row's top.
    for (qsizetype r = 0; r < table.size(); ++r) {
        int x = margin;
        painter.setPen(Qt::black);
        for (qsizetype c = 0; c < table[r].size(); ++c) {
            painter.drawText(x + 4, y + metrics.ascent(), table[r][c]);
            x += columns.value(c);
        }
        painter.setPen(QPen(Qt::gray, r == 0 ? 1.5 : 0.6));
        painter.drawLine(margin, y + lineHeight - 3, margin + tableWidth, y + lineHeight - 3);
        y += lineHeight;
    }
    for (qsizetype i = tableAt; i < lines.size(); ++i)
        drawLine(lines[i]);
    // Returns 1 when the painter reports that painting to the PDF failed.
    return painter.end() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The style is set before any widget exists, so every window is drawn in Fusion.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QStringList args = QApplication::arguments();
    // "--pdf" is recognised only as the first of exactly three arguments. Once it is removed, the
    // same count check serves both forms.
    const bool pdf = args.size() == 4 && args[1] == QLatin1String("--pdf");
    if (pdf)
        args.removeAt(1);
    if (args.size() != 3) {
        std::fputs("usage: corpus-widgets [--pdf] SPEC.json OUT\n", stderr);
        return 2;
    }
    const std::optional<Spec> spec = loadSpec(args[1]);
    if (!spec) {
        std::fprintf(stderr, "%s: unreadable spec\n", qPrintable(args[1]));
        return 2;
    }
    // The application font lets labels, buttons, the list and the menu use the spec's font without
    // each being set.
    QApplication::setFont(spec->font);
    return pdf ? savePdf(*spec, args[2]) : savePicture(*spec, args[2]);
}
