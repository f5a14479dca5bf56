// density: the reader on dense pages of small text at 2, 4, 8 and 16 megapixels. Prints
// the CPU time per megapixel of each, and the ratio of the largest page's to the smallest
// one's: a reading whose cost grows with the page stays near 1, one that grows with its
// square doubles with every step. Exits 1 when the ratio passes the bound.
//   density [text pixel size] [megapixels of the one page to read]
// The cost is the process's CPU time, every thread of it, with OpenMP held to one thread:
// other programs on a busy machine stretch the wall time, which is printed beside it,
// but hardly the CPU time the reading itself takes.

#include "bench/OneThreadOpenMP.h"
#include "tests/support/DensePage.h"
#include "text/TextReader.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

constexpr double ratioBound = 1.5;

struct ReadOutcome {
    std::optional<ZantrelText::Reading> reading;
    std::exception_ptr error;
};

// QCoro's waitFor never returns when the task throws, so the error is carried out first.
QCoro::Task<ReadOutcome> caughtRead(QImage image) {
    ReadOutcome outcome;
    try {
        outcome.reading.emplace(co_await ZantrelText::TextReader::read(std::move(image), {}));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// CPU seconds of all the process's threads so far, the reader's pool among them.
double processCpuSeconds() {
    timespec spent{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
}

struct Timing {
    double cpuSeconds = 0;
    double wallSeconds = 0;
    qsizetype characters = 0;
};

// What one reading of the page costs, and how many characters it gave.
Timing timeReading(const QImage& page) {
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = processCpuSeconds();
    ReadOutcome outcome = QCoro::waitFor(caughtRead(page));
    const double cpu = processCpuSeconds() - cpuBefore;
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return {cpu, wall, outcome.reading->text(ZantrelText::LineMode::keep).size()};
}

}  // namespace

int main(int argc, char** argv) {
    Bench::holdOpenMPToOneThread(argv);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const int pixelSize = argc > 1 ? std::atoi(argv[1]) : 11;
    // One page size alone, for a profile of it.
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;

    // The engines load once, before any page is timed.
    (void)timeReading(DensePage::draw(QSize(400, 200), pixelSize));
    std::vector<double> perMegapixel;
    for (const int megapixels : {2, 4, 8, 16}) {
        if (only != 0 && megapixels != only)
            continue;
        const int side = static_cast<int>(std::lround(std::sqrt(megapixels * 1'048'576.0)));
        const QImage page = DensePage::draw(QSize(side, side), pixelSize);
        Timing timing;
        try {
            timing = timeReading(page);
        } catch (const std::exception& error) {
            // A reading given up on fails the bound, as too high a ratio does.
            std::printf("%2d MP (%d × %d, %d px text): not read: %s\n", megapixels, side, side, pixelSize, error.what());
            return 1;
        }
        const double megapixelsRead = static_cast<double>(side) * side / 1'048'576.0;
        perMegapixel.push_back(timing.cpuSeconds / megapixelsRead);
        std::printf("%2d MP (%d × %d, %d px text): %7.2f s CPU, %6.2f s CPU per MP, %6.2f s wall, %lld characters\n",
                    megapixels, side, side, pixelSize, timing.cpuSeconds, perMegapixel.back(), timing.wallSeconds,
                    static_cast<long long>(timing.characters));
        std::fflush(stdout);
    }
    if (only != 0)
        return 0;
    const double ratio = perMegapixel.back() / perMegapixel.front();
    std::printf("CPU time per MP, 16 MP / 2 MP: %.2f (bound %.2f)\n", ratio, ratioBound);
    return ratio <= ratioBound ? 0 : 1;
}
