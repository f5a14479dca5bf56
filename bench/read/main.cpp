// read [--mode keep|join] [--codes] [--runs N] [--vs-tesseract] [--languages ID,ID…] [--without PASS,PASS…] [--trace FILE]
//      FILE…
// read --passes
// read --make-samples DIR
// read --categories [--runs N] [--app PATH]
//
// Prints each file's reading to standard output (its text for the line mode, or with
// --codes the codes' payloads one per line) and the timings to standard error. With
// --vs-tesseract the tesseract command is timed in the same run on the picture scaled
// ×2, the way a typical screen-text tool calls it. When FILE has a sibling FILE.txt
// (as --make-samples writes), both readings are scored against it.
// --categories reads the drawn samples of each kind of content and prints one table
// row per sample: character errors, text rows in and lines out, list items on lines of
// their own, exact table cells, and the time against the tesseract command; with --app
// the app's command line is timed on the plain region too.
// --without reads with the named correction passes switched off; --passes lists them all
// in the order they run: name, stage and purpose. --trace writes to FILE what each pass
// changed in each file's reading, one change a line: the pass, its stage, the box in the
// picture's pixels, and the text before and after.

#include "bench/OneThreadOpenMP.h"
#include "Categories.h"
#include "Samples.h"
#include "TextCompare.h"

#include "tests/support/ProcessWaits.h"

#include "text/ImageInput.h"
#include "text/LineMode.h"
#include "text/TextReader.h"
#include "reading/PassTrace.h"
#include "reading/Passes.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using ZantrelText::LineMode;

// Holds the parsed command line. The mode defaults to join with one timed run, and passes carries
// the names switched off with --without; samplesFolder is set only by --make-samples.
struct Arguments {
    LineMode mode = LineMode::join;
    bool codes = false;
    int runs = 1;
    bool versusTesseract = false;
    std::optional<QString> samplesFolder;
    bool categories = false;
    QString app;
    QStringList languages;
    QStringList files;
    ZantrelReading::PassSwitches passes;
    bool listPasses = false;
    QString traceFile;
};

// Marked noreturn because it always exits with status 2. This lets the next lambda in parse call
// it on a missing value without returning a QString afterwards.
[[noreturn]] void usage() {
    std::fputs("usage: read [--mode keep|join] [--codes] [--runs N] [--vs-tesseract] [--languages ID,...]\n"
               "            [--without PASS,...] [--trace FILE] FILE...\n"
               "       read --make-samples DIR\n"
               "       read --passes\n",
               stderr);
    std::exit(2);
}

// Starts at index 1 to skip the program name. Options may come in any order and a later value
// overwrites an earlier one, but --without adds to the names already gathered and every word not
// starting with "--" is appended as a file. For example "read --runs 3 a.png b.png" gives runs 3
// and files a.png, b.png.
Arguments parse(const QStringList& args) {
    Arguments parsed;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Takes the option's value by advancing i, so the loop does not visit the value again as
        // an argument; a flag given last with no value exits through usage.
        auto next = [&]() -> QString {
            if (i + 1 >= args.size())
                usage();
            return args[++i];
        };
        if (arg == QLatin1String("--mode")) {
            const auto mode = ZantrelText::lineModeFromRawValue(next());
            if (!mode)
                usage();
            parsed.mode = *mode;
        } else if (arg == QLatin1String("--codes")) {
            parsed.codes = true;
        } else if (arg == QLatin1String("--runs")) {
            bool ok = false;
            // A non-number fails toInt and "0" fails the check below. At least one run is needed
            // because median reads an element of every timing vector.
            parsed.runs = next().toInt(&ok);
            if (!ok || parsed.runs < 1)
                usage();
        } else if (arg == QLatin1String("--vs-tesseract")) {
            parsed.versusTesseract = true;
        } else if (arg == QLatin1String("--languages")) {
            // SkipEmptyParts drops doubled or trailing commas, so "eng,,deu," gives two ids.
            parsed.languages = next().split(u',', Qt::SkipEmptyParts);
        } else if (arg == QLatin1String("--categories")) {
            parsed.categories = true;
        } else if (arg == QLatin1String("--app")) {
            parsed.app = next();
        } else if (arg == QLatin1String("--without")) {
            for (const QString& name : next().split(u',', Qt::SkipEmptyParts)) {
                // Every name is checked before any reading starts, so a misspelt pass stops the
                // program with status 2 rather than being silently ignored.
                if (!ZantrelReading::isPassName(name.toStdString())) {
                    std::fprintf(stderr, "read: no pass is named %s (see read --passes)\n", qPrintable(name));
                    std::exit(2);
                }
                parsed.passes.off.insert(name.toStdString());
            }
        } else if (arg == QLatin1String("--trace")) {
            parsed.traceFile = next();
        } else if (arg == QLatin1String("--passes")) {
            parsed.listPasses = true;
        } else if (arg == QLatin1String("--make-samples")) {
            parsed.samplesFolder = next();
        } else if (arg.startsWith(QLatin1String("--"))) {
            usage();
        } else {
            parsed.files.append(arg);
        }
    }
    // Something to do must have been asked for; main then acts on the first of make-samples,
    // passes, categories and files that is set.
    if (!parsed.samplesFolder && !parsed.categories && !parsed.listPasses && parsed.files.isEmpty())
        usage();
    return parsed;
}

// Prints one row per pass: name padded to 20, the given place column, stage padded to 6, then
// purpose. The texts are printed with %.*s and their explicit sizes, so they need no terminating
// null.
template <typename Context>
void printPassTable(const char* runs, std::span<const ZantrelReading::Pass<Context>> passes) {
    for (const auto& pass : passes)
        std::printf("%-20.*s %-5s %-6.*s %.*s\n", static_cast<int>(pass.name.size()), pass.name.data(), runs,
                    static_cast<int>(ZantrelReading::stageName(pass.stage).size()),
                    ZantrelReading::stageName(pass.stage).data(), static_cast<int>(pass.purpose.size()),
                    pass.purpose.data());
}

// Each table in the order its passes run; the second column says where it runs.
void printPasses() {
    printPassTable("band", ZantrelReading::bandPasses());
    printPassTable("cell", ZantrelReading::cellPasses());
    printPassTable("page", ZantrelReading::pagePasses());
}

// Takes the vector by value, so sorting leaves the caller's timings in run order. For example
// {5,1,3} sorts to 1,3,5 and gives 3, while {4,1,3,2} gives (2+3)/2 = 2.5; an empty vector is
// never passed.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// QCoro's waitFor never returns when the task throws, so the error is carried out first.
struct ReadOutcome {
    // Set only when the read returned; otherwise error holds what it threw.
    std::optional<ZantrelText::Reading> reading;
    std::exception_ptr error;
};

// The image and options are taken by value, so the coroutine frame keeps its own copies while the
// read is suspended, even though readPicture's arguments are references.
QCoro::Task<ReadOutcome> caughtRead(QImage image, ZantrelText::ReadOptions options) {
    ReadOutcome outcome;
    try {
        outcome.reading.emplace(co_await ZantrelText::TextReader::read(std::move(image), std::move(options)));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// Blocks until the task finishes, then rethrows any caught error on this stack, so the try blocks
// in readFiles and readCategories see it as an ordinary exception.
ZantrelText::Reading readPicture(const QImage& image, const ZantrelText::ReadOptions& options = {}) {
    ReadOutcome outcome = QCoro::waitFor(caughtRead(image, options));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.reading);
}

// Text inputs are passed through as they are, but are dropped in codes mode since they carry no
// codes. Picture inputs are read with the chosen languages, pass switches and the shared trace.
// Parts are joined with newlines, so a text "a" followed by a picture read as "b" gives "a\nb".
QString readingOf(const QList<ZantrelText::Input>& inputs, const Arguments& args,
                  const std::shared_ptr<ZantrelReading::PassTrace>& trace = {}) {
    QStringList parts;
    for (const ZantrelText::Input& input : inputs) {
        // A non-null string marks a text input; otherwise image() is dereferenced as the picture.
        if (const QString* text = input.string()) {
            if (!args.codes)
                parts.append(*text);
            continue;
        }
        ZantrelText::ReadOptions options;
        options.languages = args.languages;
        options.passes = args.passes;
        options.trace = trace;
        const ZantrelText::Reading reading = readPicture(*input.image(), options);
        if (args.codes) {
            for (const ZantrelText::FoundCode& code : reading.codes)
                parts.append(code.payload);
        } else {
            parts.append(reading.text(args.mode));
        }
    }
    return parts.join(u'\n');
}

// User and system time of this process so far, all threads.
double processCpuMs() {
    // Zero-initialised before getrusage fills it; RUSAGE_SELF excludes child processes, so a
    // tesseract run never counts here.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // For example 2 s and 500000 µs give 2000 + 500 = 2500 ms.
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The tesseract command on the picture scaled ×2; its output text and wall time.
std::pair<QString, double> runTesseract(const QString& scaledPicture) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this, a limit in this process's environment would be inherited by the child.
    environment.remove(QStringLiteral("OMP_THREAD_LIMIT"));  // the command as people run it
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("tesseract"), {scaledPicture, QStringLiteral("stdout")});
    // Waits with no timeout; the measured time includes starting the process.
    process.waitForFinished(-1);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return {QString::fromUtf8(process.readAllStandardOutput()), ms};
}

void report(const QString& name, const char* what, double value) {
    // One stderr line per figure, such as "a.png median_ms=12.3".
    std::fprintf(stderr, "%s %s=%.1f\n", qPrintable(name), what, value);
}

// One change a line: pass, stage, box, "before" → "after".
void writeTrace(QFile& to, const QString& file, const ZantrelReading::PassTrace& trace) {
    // The "===" header separates files when several are traced into one file.
    QString text = QStringLiteral("=== %1\n").arg(file);
    for (const ZantrelReading::PassChange& change : trace.changes()) {
        // toAlignedRect rounds the box outward to whole pixels.
        const QRect box = change.box.toAlignedRect();
        // Negative field widths left-align and pad the pass to 20 and the stage to 5 characters;
        // the last arg fills before and after together.
        text += QStringLiteral("%1 %2 %3,%4 %5x%6 \"%7\" → \"%8\"\n")
                    .arg(QString::fromStdString(change.pass), -20)
                    .arg(QString::fromUtf8(ZantrelReading::stageName(change.stage).data(),
                                           static_cast<qsizetype>(ZantrelReading::stageName(change.stage).size())),
                         -5)
                    .arg(box.x())
                    .arg(box.y())
                    .arg(box.width())
                    .arg(box.height())
                    .arg(change.before, change.after);
    }
    to.write(text.toUtf8());
    // Flushed per file, so the trace already written survives a later failure.
    to.flush();
}

// Reads each file in turn; a failing file sets status 1 and the loop moves on, so the rest are
// still read. The trace file is opened once and truncated.
int readFiles(const Arguments& args) {
    QTextStream out(stdout);
    int status = 0;
    QFile traceFile(args.traceFile);
    if (!args.traceFile.isEmpty() && !traceFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write the trace to %s\n", qPrintable(args.traceFile));
        return 1;
    }
    for (const QString& file : args.files) {
        // Relative paths are made absolute before building the file URL.
        const auto fileRead = ZantrelText::ImageInput::read(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        if (fileRead.inputs.isEmpty()) {
            std::fprintf(stderr, "%s: nothing readable\n", qPrintable(file));
            status = 1;
            continue;
        }
        // The scratch folder and its scaled picture are removed when this iteration ends.
        QTemporaryDir scratch;
        QString scaled;
        if (args.versusTesseract) {
            const ZantrelText::Input& first = fileRead.inputs.front();
            // Only the first input is compared, and only when it is a picture; a file whose first
            // input is text gets no tesseract timings.
            if (first.image() != nullptr) {
                scaled = scratch.filePath(QStringLiteral("x2.png"));
                first.image()->scaled(first.image()->size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(scaled);
            }
        }
        std::vector<double> ours;
        std::vector<double> cpu;
        std::vector<double> theirs;
        QString text;
        QString tesseractText;
        std::shared_ptr<ZantrelReading::PassTrace> trace;
        try {
            // Every run repeats the whole reading and overwrites text, so the last run's text is
            // printed and scored.
            for (int run = 0; run < args.runs; ++run) {
                // The record of the last run alone.
                if (traceFile.isOpen())
                    trace = std::make_shared<ZantrelReading::PassTrace>();
                QElapsedTimer timer;
                timer.start();
                // CPU is sampled only around our reading; tesseract runs as a child and is not
                // included.
                const double cpuBefore = processCpuMs();
                text = readingOf(fileRead.inputs, args, trace);
                ours.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
                cpu.push_back(processCpuMs() - cpuBefore);
                if (!scaled.isEmpty()) {
                    auto [tesseractOutput, ms] = runTesseract(scaled);
                    tesseractText = tesseractOutput;
                    theirs.push_back(ms);
                }
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(file), error.what());
            status = 1;
            // A failed file prints no text, timings or trace.
            continue;
        }
        out << text << '\n';
        out.flush();
        if (trace)
            writeTrace(traceFile, file, *trace);
        // The first run is reported on its own beside the median of all runs.
        report(file, "first_ms", ours.front());
        report(file, "median_ms", median(ours));
        // The work spread over every core, what an idle machine's wall time cannot beat; the
        // ratio of the wall time to it is the share of the machine the reading got.
        const double spread = median(cpu) / std::max(1, QThread::idealThreadCount());
        report(file, "cpu_median_ms", median(cpu));
        std::fprintf(stderr, "%s cpu_over_cores_ms=%.1f wall_ratio=%.2f load=%s\n", qPrintable(file), spread,
                     median(ours) / spread, TestSupport::loadAverage().constData());
        if (!theirs.empty()) {
            report(file, "tesseract_median_ms", median(theirs));
            // Below 1 means our reading was faster; 150 ms against 300 ms prints 0.500.
            std::fprintf(stderr, "%s ratio=%.3f\n", qPrintable(file), median(ours) / median(theirs));
        }
        // The truth file swaps the last suffix for .txt, so shot.png is scored against shot.txt.
        // Scoring is skipped in codes mode, where the output is payloads.
        QFile truthFile(QFileInfo(file).path() + u'/' + QFileInfo(file).completeBaseName() + QStringLiteral(".txt"));
        if (!args.codes && truthFile.open(QIODevice::ReadOnly)) {
            const QString truth = QString::fromUtf8(truthFile.readAll());
            const Bench::TextScore score = Bench::compare(text, truth);
            std::fprintf(stderr, "%s char_errors=%lld of %lld word_recall=%.4f\n", qPrintable(file),
                         static_cast<long long>(score.characterErrors), static_cast<long long>(score.truthCharacters),
                         score.wordRecall);
            if (!scaled.isEmpty()) {
                // Tesseract is scored against the same truth only when it was run.
                const Bench::TextScore peer = Bench::compare(tesseractText, truth);
                std::fprintf(stderr, "%s tesseract_char_errors=%lld tesseract_word_recall=%.4f\n", qPrintable(file),
                             static_cast<long long>(peer.characterErrors), peer.wordRecall);
            }
        }
    }
    return status;
}


// Time of the app's command line reading one file, as a user runs it.
double runApp(const QString& app, const QString& picture) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    // Only wall time is returned; the app's output and exit status are not looked at.
    process.start(app, {QStringLiteral("read"), picture});
    process.waitForFinished(-1);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

QStringList nonEmptyLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    // Whitespace-only lines are dropped, so "a\n\n  \nb" gives 2.
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return lines;
}

// Items that start a line of their own with a list marker.
int markedLines(const QString& text) {
    // A line counts when, after optional spaces, it starts with a marker symbol from the set, 1 to
    // 3 digits, or one letter followed by "." or ")", then whitespace and a non-space. So "12)
    // item" counts, but "12)item" and "1234. x" do not. It is static, so it is compiled once.
    static const QRegularExpression marker(
        QStringLiteral("^\\s*([\\x{2022}\\x{25E6}\\x{25AA}\\x{2023}\\x{00B7}*+\\-\\x{2013}\\x{2014}]|\\d{1,3}[.)]|[a-zA-Z][.)])\\s+\\S"));
    int count = 0;
    for (const QString& line : text.split(u'\n'))
        count += marker.match(line).hasMatch() ? 1 : 0;
    return count;
}

// The share of the expected cells read exactly, in place.
double exactCells(const QList<QStringList>& expected, const ZantrelText::TableText& table) {
    int total = 0;
    int exact = 0;
    for (qsizetype r = 0; r < expected.size(); ++r) {
        for (qsizetype c = 0; c < expected[r].size(); ++c) {
            ++total;
            if (r < table.rows.size() && c < table.rows[r].size() && table.rows[r][c] == expected[r][c])
                ++exact;
        }
    }
    return total == 0 ? 1.0 : static_cast<double>(exact) / total;
}

// Unlike readFiles, the first failing sample stops the whole table with status 1.
int readCategories(const Arguments& args) {
    std::vector<Bench::CategorySample> samples = Bench::categorySamples();
    for (const Bench::Sample& plain : Bench::makeSamples()) {
        // The plain "region" sample joins the list with its truth split into lines, no list items
        // and the remaining fields empty.
        if (plain.name == QLatin1String("region"))
            samples.push_back({plain.name, plain.picture, plain.truth.split(u'\n'), 0, {}, {}});
    }
    QTemporaryDir scratch;
    std::printf("%-20s %6s %6s %9s %6s %7s %8s %8s %6s %8s\n", "sample", "errors", "chars", "lines", "lists",
                "table", "ours_ms", "tess_ms", "ratio", "tess_err");
    for (const Bench::CategorySample& sample : samples) {
        const QString picture = scratch.filePath(sample.name + QStringLiteral(".png"));
        const QString scaled = scratch.filePath(sample.name + QStringLiteral("-x2.png"));
        sample.picture.save(picture);
        // When BENCH_DUMP names a folder, each drawn picture is also kept there.
        if (const char* dump = std::getenv("BENCH_DUMP"))
            sample.picture.save(QDir(QString::fromLocal8Bit(dump)).filePath(sample.name + QStringLiteral(".png")));
        // Both sides are doubled, so ignoring the aspect ratio changes nothing.
        sample.picture.scaled(sample.picture.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(scaled);
        ZantrelText::ReadOptions options;
        options.languages = sample.languages;
        options.passes = args.passes;
        std::vector<double> ours;
        std::vector<double> theirs;
        std::optional<ZantrelText::Reading> reading;
        QString peerText;
        try {
            for (int run = 0; run < args.runs; ++run) {
                QElapsedTimer timer;
                timer.start();
                // Tesseract is timed after each of our runs, and the last reading and tesseract
                // text are the ones scored.
                reading.emplace(readPicture(sample.picture, options));
                ours.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
                auto [text, ms] = runTesseract(scaled);
                peerText = text;
                theirs.push_back(ms);
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(sample.name), error.what());
            return 1;
        }
        const QString keep = reading->text(LineMode::keep);
        const QString join = reading->text(LineMode::join);
        const QString truth = sample.lines.join(u'\n');
        // Character errors and line counts use the keep text, while list items are counted on the
        // join text.
        const Bench::TextScore score = Bench::compare(keep, truth);
        const Bench::TextScore peer = Bench::compare(peerText, truth);
        // Shows read non-empty lines over truth lines, such as "9/10".
        const QString lines = QStringLiteral("%1/%2").arg(nonEmptyLines(keep).size()).arg(sample.lines.size());
        const QString lists = sample.listItems == 0
                                  ? QStringLiteral("-")
                                  : QStringLiteral("%1/%2").arg(markedLines(join)).arg(sample.listItems);
        QString table = QStringLiteral("-");
        // "-" means the sample has no table, "none" means the reading found none, and otherwise a
        // whole-number percentage is shown, so 0.75 prints "75%".
        if (!sample.table.isEmpty())
            table = reading->table ? QStringLiteral("%1%").arg(100 * exactCells(sample.table, *reading->table), 0, 'f', 0)
                                   : QStringLiteral("none");
        std::printf("%-20s %6lld %6lld %9s %6s %7s %8.0f %8.0f %6.2f %8lld\n", qPrintable(sample.name),
                    static_cast<long long>(score.characterErrors), static_cast<long long>(score.truthCharacters),
                    qPrintable(lines), qPrintable(lists), qPrintable(table), median(ours), median(theirs),
                    median(ours) / median(theirs), static_cast<long long>(peer.characterErrors));
        // BENCH_SHOW prints both readings for inspection.
        if (std::getenv("BENCH_SHOW") != nullptr)
            std::fprintf(stderr, "--- %s keep:\n%s\n--- join:\n%s\n", qPrintable(sample.name), qPrintable(keep),
                         qPrintable(join));
        // Only the region sample is timed through the app, for the same number of runs, against
        // this sample's tesseract median.
        if (!args.app.isEmpty() && sample.name == QLatin1String("region")) {
            std::vector<double> app;
            for (int run = 0; run < args.runs; ++run)
                app.push_back(runApp(args.app, picture));
            std::printf("%-20s %8.0f ms, ratio %.2f against the tesseract command\n", "app read region", median(app),
                        median(app) / median(theirs));
        }
        // Flushed per row, so each row appears as soon as it is done, even when output is piped.
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The OpenMP hold comes first, before Qt or any reading starts.
    Bench::holdOpenMPToOneThread(argv);
    // The offscreen platform is set only when none is chosen, so the bench runs without a display
    // but an explicit setting is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // The arguments are taken from QCoreApplication, which needs the application constructed
    // above.
    const Arguments args = parse(QCoreApplication::arguments());
    if (args.samplesFolder) {
        if (!Bench::writeSamples(*args.samplesFolder)) {
            std::fprintf(stderr, "cannot write the samples to %s\n", qPrintable(*args.samplesFolder));
            return 1;
        }
        return 0;
    }
    if (args.listPasses) {
        printPasses();
        return 0;
    }
    if (args.categories)
        return readCategories(args);
    return readFiles(args);
}
