// An SVG is drawn from its own bytes: nothing it names outside itself is ever opened.

#include "text/ImageInput.h"
#include "text/SvgContents.h"

#include "ImageInputSamples.h"
#include "tests/support/BadInputs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using namespace ZantrelText;
using ImageInput::Problem;

namespace {

// The names of the files opened in a folder while the watch lasts.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS)) {}
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watching() const { return fd_ >= 0 && watch_ >= 0; }
    QStringList opened() const {
        QStringList names;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t size; (size = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0)
                    names.append(QFile::decodeName(event->name));
                at += sizeof(inotify_event) + event->len;
            }
        }
        names.removeDuplicates();
        return names;
    }

private:
    int fd_;
    int watch_;
};

QByteArray svgShowing(const QByteArray& imageAttributes) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"200\" height=\"100\"><rect width=\"200\" height=\"100\" fill=\"white\"/>"
           "<image x=\"0\" y=\"0\" width=\"200\" height=\"100\" " +
           imageAttributes + "/></svg>";
}

// Share of dark pixels: a drawn black picture covers the SVG; none is drawn on white.
double darkShare(const QImage& picture) {
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
    return static_cast<double>(dark) / (picture.width() * picture.height());
}

QByteArray blackPng() {
    QImage black(200, 100, QImage::Format_RGB32);
    black.fill(Qt::black);
    return BadInputs::encoded(black, "PNG");
}

struct SvgRead {
    ImageInput::FileRead read;
    qint64 milliseconds = 0;
};

SvgRead readSvg(const QTemporaryDir& home, const QByteArray& svg) {
    const QString file = home.filePath(QStringLiteral("drawing.svg"));
    ImageInputSamples::writeFile(file, svg);
    QElapsedTimer clock;
    clock.start();
    SvgRead result{ImageInput::read(QUrl::fromLocalFile(file)), 0};
    result.milliseconds = clock.elapsed();
    return result;
}

}  // namespace

// Links by path, relative path, URL, either attribute, and to a pipe: none is followed,
// whether the SVG comes as a file or as bytes, and the rest of the drawing is still read.
TEST(SvgReferences, LinksOutOfTheDocumentAreNeverOpened) {
    QTemporaryDir home;
    QTemporaryDir secrets;
    ASSERT_TRUE(home.isValid() && secrets.isValid());
    const QString picture = secrets.filePath(QStringLiteral("secret.png"));
    ASSERT_TRUE(ImageInputSamples::writeFile(picture, blackPng()));
    const QString pipe = secrets.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Relative links were taken from the working folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(secrets.path()));

    const QByteArray absolute = picture.toUtf8();
    const QList<QByteArray> links{
        "xlink:href=\"" + absolute + "\"",
        "href=\"" + absolute + "\"",
        "xlink:href=\"secret.png\"",
        "xlink:href=\"./secret.png\"",
        "xlink:href=\"file://" + absolute + "\"",
        "href=\"file://" + absolute + "\"",
        "xlink:href=\"  " + absolute + "\"",
        "xlink:href=\"data/../secret.png\"",
        "xlink:href=\"DATA:image/png;base64,x/../secret.png\"",
        "xlink:href=\"" + pipe.toUtf8() + "\"",
        "xlink:href=\"pipe.png\"",
    };
    for (const QByteArray& link : links) {
        SCOPED_TRACE(link.toStdString());
        OpenWatch watch(secrets.path());
        ASSERT_TRUE(watch.watching());
        const SvgRead file = readSvg(home, svgShowing(link));
        ASSERT_EQ(file.read.inputs.size(), 1);
        EXPECT_EQ(file.read.problem, Problem::none);
        EXPECT_LT(file.milliseconds, 8000);
        const ImageInput::PictureRead bytes = ImageInput::decodeApart(svgShowing(link));
        ASSERT_TRUE(bytes.picture);
        EXPECT_EQ(watch.opened(), QStringList());
        EXPECT_LT(darkShare(*file.read.inputs[0].image()), 0.01);
        EXPECT_LT(darkShare(*bytes.picture), 0.01);
    }
    QDir::setCurrent(before);
}

// Pictures inside the document are drawn, within bounds: a header claiming a huge picture,
// too many of them together, or an SVG inside an SVG is left out.
TEST(SvgReferences, InlinePicturesAreDrawnWithinTheirBounds) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray black = "data:image/png;base64," + blackPng().toBase64();
    const SvgRead drawn = readSvg(home, svgShowing("xlink:href=\"" + black + "\""));
    ASSERT_EQ(drawn.read.inputs.size(), 1);
    EXPECT_GT(darkShare(*drawn.read.inputs[0].image()), 0.9);

    // Zeros enough for 12000² pixels, a few hundred kilobytes packed: within what a picture
    // file may claim, far past what a drawing needs inline.
    const QByteArray bomb = BadInputs::pngHeader(12000, 12000, 8, 0) +
                            BadInputs::pngChunk("IDAT", BadInputs::deflatedZeros(std::int64_t{12001} * 12000)) +
                            BadInputs::pngChunk("IEND", {});
    const SvgRead bombed = readSvg(home, svgShowing("xlink:href=\"data:image/png;base64," + bomb.toBase64() + "\""));
    ASSERT_EQ(bombed.read.inputs.size(), 1);
    EXPECT_LT(darkShare(*bombed.read.inputs[0].image()), 0.01);
    EXPECT_LT(bombed.milliseconds, 8000);

    // Each within the bound, too many together.
    QImage tile(3000, 3000, QImage::Format_Grayscale8);
    tile.fill(0);
    const QByteArray tileLink = "data:image/png;base64," + BadInputs::encoded(tile, "PNG").toBase64();
    QByteArray many = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                      "width=\"100\" height=\"100\">";
    for (int i = 0; i < 4; ++i)
        many += "<image width=\"100\" height=\"25\" y=\"" + QByteArray::number(i * 25) + "\" xlink:href=\"" +
                tileLink + "\"/>";
    const std::optional<QByteArray> kept = SvgContents::selfContained(many + "</svg>");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->count("base64,"), 1);

    // A nested SVG would be drawn by a renderer that knows nothing of these rules.
    const QByteArray nested = svgShowing("xlink:href=\"/etc/hostname\"");
    const std::optional<QByteArray> outer =
        SvgContents::selfContained(svgShowing("xlink:href=\"data:image/svg+xml;base64," + nested.toBase64() + "\""));
    ASSERT_TRUE(outer);
    EXPECT_FALSE(outer->contains("base64,"));

    // Links inside the document stay; a document that is not XML is damaged.
    const std::optional<QByteArray> uses = SvgContents::selfContained(BadInputs::svgWithNestedUses(2));
    ASSERT_TRUE(uses);
    EXPECT_EQ(uses->count("xlink:href=\"#l"), 21);
    EXPECT_FALSE(SvgContents::selfContained("<svg><g></svg>"));
    EXPECT_EQ(ImageInput::decodePicture("<svg xmlns=\"http://www.w3.org/2000/svg\"><g></svg>").problem,
              Problem::damaged);
}
