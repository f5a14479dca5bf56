/*
 * Reads a small fixed-width listing through RecognizeTextRequest with and without a PassTrace, and
 * with passes switched off. Tracing must leave the result equal to an untraced reading, and each
 * recorded change must name a pass from the band, cell or page tables, alter its text and lie on
 * the picture. A pass switched off records no change, and with every pass off the trace is empty
 * while the recognizer's reading remains.
 */
#include "reading/Passes.h"
#include "reading/PassTrace.h"
#include "reading/RecognizeTextRequest.h"

#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace ZantrelReading;

namespace {

// A terminal's listing, small and fixed-width: the kind of page most passes mend.
QImage listing() {
    QImage picture(520, 90, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(QPointF(6, 18), QStringLiteral("$ ls -l"));
    painter.drawText(QPointF(6, 36), QStringLiteral("drwxr-xr-x 2 alex users 4096 Nov 20 09:06 src"));
    painter.drawText(QPointF(6, 54), QStringLiteral("-rw-r--r-- 1 alex users  812 Oct  3 10:00 notes.txt"));
    painter.drawText(QPointF(6, 72), QStringLiteral("[2026-05-17 00:31:49 +0100] took 883 ms"));
    return picture;
}

// Each call makes its own trace, so one reading's changes never mix with another's; the result
// goes out through `result` and the trace's changes are returned.
std::vector<PassChange> traced(const QImage& picture, PassSwitches switches, RecognizeTextRequest::Result* result) {
    RecognizeTextRequest request;
    request.passes = std::move(switches);
    request.trace = std::make_shared<PassTrace>();
    *result = request.perform(picture);
    return request.trace->changes();
}

// Names from all three tables in one set, used both to check traced names and to switch every pass
// off.
std::set<std::string> allNames() {
    std::set<std::string> names;
    for (const auto& pass : bandPasses())
        names.emplace(pass.name);
    for (const auto& pass : cellPasses())
        names.emplace(pass.name);
    for (const auto& pass : pagePasses())
        names.emplace(pass.name);
    return names;
}

}  // namespace

TEST(PassSwitchesReading, TracingChangesNothingAndRecordsOnlyTheTablesPassesInsideThePicture) {
    const QImage picture = listing();
    const RecognizeTextRequest::Result plain = RecognizeTextRequest{}.perform(picture);
    RecognizeTextRequest::Result withTrace;
    const std::vector<PassChange> changes = traced(picture, {}, &withTrace);
    EXPECT_EQ(withTrace, plain);
    ASSERT_FALSE(changes.empty());
    const std::set<std::string> names = allNames();
    for (const PassChange& change : changes) {
        EXPECT_TRUE(names.contains(change.pass)) << change.pass;
        EXPECT_NE(change.before, change.after) << change.pass;
        // A change's box may reach up to 2 pixels past each edge of the picture.
        EXPECT_TRUE(QRectF(picture.rect()).adjusted(-2, -2, 2, 2).contains(change.box)) << change.pass;
    }
}

TEST(PassSwitchesReading, ASwitchedOffPassChangesNothingAndAllOffLeavesTheRecognizersReading) {
    const QImage picture = listing();
    RecognizeTextRequest::Result all;
    const std::vector<PassChange> changes = traced(picture, {}, &all);
    ASSERT_FALSE(changes.empty());

    PassSwitches withoutFirst;
    // The first recorded pass is known to change this page, so switching it off shows that an off
    // pass records nothing.
    withoutFirst.off.insert(changes.front().pass);
    RecognizeTextRequest::Result fewer;
    for (const PassChange& change : traced(picture, withoutFirst, &fewer))
        EXPECT_NE(change.pass, changes.front().pass);

    PassSwitches none;
    for (const std::string& name : allNames())
        none.off.insert(name);
    RecognizeTextRequest::Result bare;
    EXPECT_TRUE(traced(picture, none, &bare).empty());
    // Even with no pass run, the recognizer's own words are still returned.
    EXPECT_FALSE(bare.empty());
}
