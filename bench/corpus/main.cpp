// corpus [--app PATH] [--slots N] [--dump DIR] [--kind KIND] [--pages N] [--without PASS,...]
//        [--ablate PASS[+PASS],...|all|auto] SET...
//
// Reads every page of each SET folder (as the renderer writes them) and scores the
// reading against the page's truth, and runs the tesseract command on the picture scaled
// ×2 in the same run. Prints one table per set: per kind and overall, exact lines, CER,
// exact cells, markers, numbers exact and the mean time against the tesseract command;
// then the same per renderer and per condition of the shot. Where ppocr.mjs has read the
// set, PP-OCRv4's figures stand beside them.
// With --app the app's command line reads each page (what it prints is what it would
// copy); --dump writes each page's two readings beside the missed lines for looking at.
// --without reads with the named correction passes switched off (bench/read --passes lists
// them). --ablate reads the set once more per pass named (or every pass, with "all"), that
// pass alone switched off, and prints each pass's net effect per kind: the exact lines and
// the CER it earns against the reading without it. --pages N reads N pages spread evenly over
// the set, for an ablation that ends in reasonable time.
// "--ablate a+b" switches a and b off together.
// --ablate auto reads the set once with the passes' changes recorded and gives each pass's
// edits their effect on the page's score (lines made right and made wrong, CER saved, per
// kind), then switches off for real only the passes that earn little by that count: each
// alone, and those that edited nothing all at once.

#include "bench/OneThreadOpenMP.h"
#include "Attribution.h"
#include "Peer.h"
#include "Score.h"
#include "Truth.h"

#include "platform/recognition/TesseractLanguages.h"
#include "text/LineMode.h"
#include "text/TextReader.h"
#include "reading/Passes.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Arguments {
    QString app;
    int slots = 4;
    QString dump;
    QString kind;
    QStringList sets;
    ZantrelReading::PassSwitches passes;
    // Each entry is switched off on its own; "a+b" names passes switched off together.
    std::vector<std::vector<std::string>> ablate;
    bool attribute = false;
    int pageCount = 0;
};

[[noreturn]] void usage() {
    std::fputs("usage: corpus [--app PATH] [--slots N] [--dump DIR] [--kind KIND] [--pages N] [--without PASS,...]\n"
               "              [--ablate PASS[+PASS],...|all|auto] SET...\n",
               stderr);
    std::exit(2);
}

// Every pass of the reader, in the order they run.
std::vector<std::string> allPassNames() {
    std::vector<std::string> names;
    for (const auto& pass : ZantrelReading::bandPasses())
        names.emplace_back(pass.name);
    for (const auto& pass : ZantrelReading::cellPasses())
        names.emplace_back(pass.name);
    for (const auto& pass : ZantrelReading::pagePasses())
        names.emplace_back(pass.name);
    return names;
}

bool isCellPass(const std::string& name) {
    const auto cells = ZantrelReading::cellPasses();
    return std::any_of(cells.begin(), cells.end(), [&](const auto& pass) { return pass.name == name; });
}

std::vector<std::string> passNames(const QString& list) {
    std::vector<std::string> names;
    for (const QString& name : list.split(u',', Qt::SkipEmptyParts)) {
        if (!ZantrelReading::isPassName(name.toStdString())) {
            std::fprintf(stderr, "corpus: no pass is named %s (see read --passes)\n", qPrintable(name));
            std::exit(2);
        }
        names.push_back(name.toStdString());
    }
    return names;
}

Arguments parse(const QStringList& args) {
    Arguments parsed;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        auto next = [&]() -> QString {
            if (i + 1 >= args.size())
                usage();
            return args[++i];
        };
        if (arg == QLatin1String("--app")) {
            parsed.app = next();
        } else if (arg == QLatin1String("--slots")) {
            bool ok = false;
            parsed.slots = next().toInt(&ok);
            if (!ok || parsed.slots < 1)
                usage();
        } else if (arg == QLatin1String("--dump")) {
            parsed.dump = next();
        } else if (arg == QLatin1String("--kind")) {
            parsed.kind = next();
        } else if (arg == QLatin1String("--pages")) {
            bool ok = false;
            parsed.pageCount = next().toInt(&ok);
            if (!ok || parsed.pageCount < 1)
                usage();
        } else if (arg == QLatin1String("--without")) {
            for (const std::string& name : passNames(next()))
                parsed.passes.off.insert(name);
        } else if (arg == QLatin1String("--ablate")) {
            const QString names = next();
            parsed.attribute = names == QLatin1String("auto");
            if (!parsed.attribute)
                for (const QString& group : names == QLatin1String("all") ? QStringList() : names.split(u',', Qt::SkipEmptyParts))
                    parsed.ablate.push_back(passNames(QString(group).replace(u'+', u',')));
            if (names == QLatin1String("all"))
                for (const std::string& pass : allPassNames())
                    parsed.ablate.push_back({pass});
        } else if (arg.startsWith(QLatin1String("--"))) {
            usage();
        } else {
            parsed.sets.append(arg);
        }
    }
    if (parsed.sets.isEmpty())
        usage();
    return parsed;
}

struct Timed {
    QString text;
    double milliseconds = 0;
};

// Both readers run with OpenMP held to one thread: several pages are read at once, and
// OpenMP's spinning threads then make tesseract many times slower than it is.
Timed runCommand(const QString& program, const QStringList& arguments) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    return {QString::fromUtf8(process.readAllStandardOutput()), static_cast<double>(timer.nsecsElapsed()) / 1e6};
}

// The tesseract command on the picture scaled ×2, the way a typical screen-text tool calls it.
// It gets the same trained models as the reader.
Timed runTesseract(const QImage& image, const QString& scratch, const QStringList& languages) {
    image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(scratch);
    QStringList arguments{scratch, QStringLiteral("stdout")};
    if (!languages.isEmpty())
        arguments << QStringLiteral("-l") << Platform::Recognition::engineLanguages(languages);
    Timed timed = runCommand(QStringLiteral("tesseract"), arguments);
    QFile::remove(scratch);
    return timed;
}

struct Reading {
    Timed timed;
    std::optional<QList<QStringList>> table;
    QString layout;
    QString error;
    std::vector<ZantrelReading::PassChange> changes;
};

QCoro::Task<Reading> readHere(QImage image, QStringList languages, ZantrelReading::PassSwitches passes, bool traced) {
    Reading result;
    ZantrelText::ReadOptions options;
    options.languages = std::move(languages);
    options.passes = std::move(passes);
    if (traced)
        options.trace = std::make_shared<ZantrelReading::PassTrace>();
    QElapsedTimer timer;
    timer.start();
    try {
        const ZantrelText::Reading reading = co_await ZantrelText::TextReader::read(image, options);
        result.timed.text = reading.text(ZantrelText::LineMode::keep);
        if (reading.table) {
            result.table = reading.table->rows;
            result.layout = reading.layout.text(ZantrelText::LineMode::keep);
        }
    } catch (const std::exception& error) {
        result.error = QString::fromLocal8Bit(error.what());
    }
    result.timed.milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (options.trace)
        result.changes = options.trace->changes();
    co_return result;
}

struct PageResult {
    Corpus::Scored ours;
    Corpus::Scored theirs;
    std::optional<Corpus::Scored> peer;
};

struct Run {
    const Arguments& args;
    const QList<Corpus::Page>& pages;
    QString set;
    std::vector<PageResult> results;
    // The passes switched off; a run for an ablation reads with ours alone.
    ZantrelReading::PassSwitches passes;
    bool oursAlone = false;
    QTemporaryDir scratch;
    int next = 0;
    int done = 0;
    // With the passes' changes recorded, each page's effect of each pass.
    bool traced = false;
    std::vector<std::map<std::string, Corpus::PassEffect>> effects = {};

    void dump(const Corpus::Page& page, const Reading& ours, const Timed& theirs, const PageResult& result) const {
        const QDir folder(QDir(args.dump).filePath(set));
        QDir().mkpath(folder.path());
        QFile file(folder.filePath(page.name + QStringLiteral(".txt")));
        if (!file.open(QIODevice::WriteOnly))
            return;
        QString text = QStringLiteral("%1 %2 %3\n").arg(page.picture, page.kind, page.look);
        if (!ours.error.isEmpty())
            text += QStringLiteral("error: %1\n").arg(ours.error);
        if (ours.table)
            text += QStringLiteral("--- layout under the table\n%1\n").arg(ours.layout);
        text += QStringLiteral("--- ours\n%1\n--- tesseract\n%2\n--- missed by ours\n%3\n--- missed by tesseract\n%4\n")
                    .arg(ours.timed.text, theirs.text, result.ours.missed.join(u'\n'),
                         result.theirs.missed.join(u'\n'));
        file.write(text.toUtf8());
    }

    // g++ 12 destroys a lambda temporary inside a co_await expression twice: every
    // future is a named value before it is awaited.
    QCoro::Task<void> readPage(qsizetype index) {
        const Corpus::Page& page = pages[index];
        const QImage image(page.picture);
        Reading ours;
        if (args.app.isEmpty()) {
            ours = co_await readHere(image, page.languages, passes, traced);
        } else {
            QFuture<Timed> app = QtConcurrent::run(runCommand, args.app, QStringList{QStringLiteral("read"), page.picture});
            ours.timed = co_await app;
        }
        PageResult& result = results[static_cast<std::size_t>(index)];
        result.ours = Corpus::score(page, ours.timed.text, ours.table, true);
        result.ours.score.milliseconds = ours.timed.milliseconds;
        if (traced) {
            QFuture<std::map<std::string, Corpus::PassEffect>> effect =
                QtConcurrent::run(Corpus::attribute, page, ours.timed.text, ours.changes, image.height());
            effects[static_cast<std::size_t>(index)] = co_await effect;
        }
        if (oursAlone) {
            std::fprintf(stderr, "\r%d/%lld", ++done, static_cast<long long>(pages.size()));
            co_return;
        }
        QFuture<Timed> tesseract =
            QtConcurrent::run(runTesseract, image, scratch.filePath(page.name + QStringLiteral("-x2.png")), page.languages);
        const Timed theirs = co_await tesseract;
        result.theirs = Corpus::score(page, theirs.text, std::nullopt, true);
        result.theirs.score.milliseconds = theirs.milliseconds;
        if (const auto peer = Corpus::loadPeerReading(page)) {
            result.peer = Corpus::score(page, peer->text, std::nullopt, true);
            result.peer->score.milliseconds = peer->milliseconds;
        }
        if (!args.dump.isEmpty())
            dump(page, ours, theirs, result);
        std::fprintf(stderr, "\r%d/%lld", ++done, static_cast<long long>(pages.size()));
    }

    // The pages read; the others keep the results the run starts with. Empty: all.
    std::vector<bool> reread = {};

    QCoro::Task<void> slot() {
        while (next < pages.size()) {
            const int index = next++;
            if (reread.empty() || reread[static_cast<std::size_t>(index)])
                co_await readPage(index);
        }
    }
};

QCoro::Task<void> runAll(Run& run) {
    std::vector<QCoro::Task<void>> slots;
    for (int i = 0; i < run.args.slots; ++i)
        slots.push_back(run.slot());
    for (QCoro::Task<void>& slot : slots)
        co_await slot;
}

QString percent(int part, int whole) {
    return whole == 0 ? QStringLiteral("-") : QString::number(100.0 * part / whole, 'f', 1);
}

struct Scores {
    Corpus::Score ours;
    Corpus::Score theirs;
    Corpus::Score peer;
};

QString ratio(double part, double whole) { return whole > 0 ? QString::number(part / whole, 'f', 2) : QStringLiteral("-"); }

void printRow(const QString& group, const Scores& s) {
    const Corpus::Score& o = s.ours;
    const Corpus::Score& t = s.theirs;
    const Corpus::Score& p = s.peer;
    const bool peer = p.pages > 0;
    auto cer = [](const Corpus::Score& score) { return QString::number(100 * score.characterErrorRate(), 'f', 2); };
    auto peerOnly = [&](const QString& text) { return peer ? text : QStringLiteral("-"); };
    std::printf("%-13s %5d %5d %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %7.0f %7.0f %7s %5s %5s\n",
                qPrintable(group), o.pages, o.lines, qPrintable(percent(o.exactLines, o.lines)),
                qPrintable(percent(t.exactLines, t.lines)), qPrintable(peerOnly(percent(p.exactLines, p.lines))),
                qPrintable(cer(o)), qPrintable(cer(t)), qPrintable(peerOnly(cer(p))),
                qPrintable(percent(o.exactCells, o.cells)), qPrintable(percent(t.exactCells, t.cells)),
                qPrintable(peerOnly(percent(p.exactCells, p.cells))), qPrintable(percent(o.exactMarkers, o.markers)),
                qPrintable(percent(t.exactMarkers, t.markers)), qPrintable(percent(o.exactNumbers, o.numbers)),
                qPrintable(percent(t.exactNumbers, t.numbers)), qPrintable(peerOnly(percent(p.exactNumbers, p.numbers))),
                o.milliseconds / o.pages, t.milliseconds / t.pages,
                qPrintable(peerOnly(QString::number(p.milliseconds / std::max(1, p.pages), 'f', 0))),
                qPrintable(ratio(o.milliseconds, t.milliseconds)), qPrintable(peer ? ratio(p.milliseconds, t.milliseconds) : QStringLiteral("-")));
}

void printTable(const QString& heading, const QMap<QString, Scores>& groups, const Scores* total) {
    std::printf("%-13s %5s %5s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %7s %7s %7s %5s %5s\n",
                qPrintable(heading), "pages", "lines", "exact", "t.exct", "p.exct", "cer", "t.cer", "p.cer", "cells",
                "t.cell", "p.cell", "marks", "t.mrk", "nums", "t.num", "p.num", "ms", "t.ms", "p.ms", "ratio", "p.rat");
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        printRow(it.key(), *it);
    if (total != nullptr)
        printRow(QStringLiteral("overall"), *total);
}

void report(const QString& set, const QList<Corpus::Page>& pages, const std::vector<PageResult>& results) {
    QMap<QString, Scores> kinds;
    QMap<QString, Scores> renderers;
    QMap<QString, Scores> conditions;
    Scores total;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const PageResult& result = results[static_cast<std::size_t>(i)];
        for (Scores* scores : {&kinds[pages[i].kind], &renderers[pages[i].renderer], &conditions[pages[i].condition], &total}) {
            scores->ours += result.ours.score;
            scores->theirs += result.theirs.score;
            if (result.peer)
                scores->peer += result.peer->score;
        }
    }
    std::printf("\nset %s: %lld pages (ours / t. the tesseract command on the picture ×2 / p. PP-OCRv4 on ONNX Runtime)\n",
                qPrintable(set), static_cast<long long>(pages.size()));
    printTable(QStringLiteral("kind"), kinds, &total);
    if (renderers.size() > 1 || conditions.size() > 1) {
        printTable(QStringLiteral("renderer"), renderers, nullptr);
        printTable(QStringLiteral("condition"), conditions, nullptr);
    }
    std::fflush(stdout);
}

QMap<QString, Corpus::Score> scoresByKind(const QList<Corpus::Page>& pages, const std::vector<PageResult>& results) {
    QMap<QString, Corpus::Score> kinds;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        kinds[pages[i].kind] += results[static_cast<std::size_t>(i)].ours.score;
        kinds[QStringLiteral("overall")] += results[static_cast<std::size_t>(i)].ours.score;
    }
    return kinds;
}

// A pass's net effect: what the reading with it has over the reading without it, exact
// lines gained and CER points saved; positive helps. Kinds it leaves alone are left out.
QString effectOf(const Corpus::Score& with, const Corpus::Score& without) {
    const int lines = with.exactLines - without.exactLines;
    const double cer = 100 * (without.characterErrorRate() - with.characterErrorRate());
    if (lines == 0 && std::abs(cer) < 0.005)
        return {};
    return QStringLiteral("%1%2/%3%4").arg(lines > 0 ? QStringLiteral("+") : QString()).arg(lines)
        .arg(cer > 0 ? QStringLiteral("+") : QString()).arg(cer, 0, 'f', 2);
}

void reportAblation(const QString& set, const QList<Corpus::Page>& pages, const std::vector<PageResult>& full,
                    const std::vector<std::pair<std::string, std::vector<PageResult>>>& without) {
    const QMap<QString, Corpus::Score> base = scoresByKind(pages, full);
    std::printf("\nset %s: each pass's net effect, exact lines / CER points it earns (overall, then by kind)\n",
                qPrintable(set));
    std::printf("%-20s %9s  %s\n", "pass", "overall", "kinds");
    for (const auto& [pass, results] : without) {
        const QMap<QString, Corpus::Score> off = scoresByKind(pages, results);
        QStringList kinds;
        for (auto it = base.cbegin(); it != base.cend(); ++it) {
            if (it.key() == QLatin1String("overall"))
                continue;
            if (const QString effect = effectOf(*it, off.value(it.key())); !effect.isEmpty())
                kinds.append(it.key() + u' ' + effect);
        }
        const QString overall = effectOf(base.value(QStringLiteral("overall")), off.value(QStringLiteral("overall")));
        std::printf("%-20s %9s  %s\n", pass.c_str(), overall.isEmpty() ? "0" : qPrintable(overall),
                    qPrintable(kinds.join(QStringLiteral(", "))));
    }
    std::fflush(stdout);
}

using Effects = std::map<std::string, Corpus::PassEffect>;

QString attributed(const Corpus::PassEffect& effect, qsizetype characters) {
    const double cer = characters > 0 ? 100.0 * static_cast<double>(effect.errorsSaved) / static_cast<double>(characters) : 0;
    return QStringLiteral("+%1/-%2/%3%4").arg(effect.madeRight).arg(effect.madeWrong)
        .arg(cer >= 0 ? QStringLiteral("+") : QString()).arg(cer, 0, 'f', 2);
}

// A pass earns clearly when its edits make at least two more lines right than wrong or save
// a twentieth of a CER point, and most of them could be undone to tell.
bool earnsClearly(const Corpus::PassEffect& effect, qsizetype characters) {
    const double cer = characters > 0 ? 100.0 * static_cast<double>(effect.errorsSaved) / static_cast<double>(characters) : 0;
    return (effect.madeRight - effect.madeWrong >= 2 || cer >= 0.05) && 2 * effect.unplaced <= effect.edits;
}

struct Attributed {
    // Passes whose edits earn little or cannot be told: each is switched off for real.
    std::vector<std::string> doubtful;
    // Passes that edited nothing in the set: switched off all at once to confirm.
    std::vector<std::string> untouched;
};

// Prints each pass's attributed effect, overall and per kind, and sorts the passes for the
// true ablation. Table cells read again are not recorded, so their passes are always doubtful.
Attributed reportAttribution(const QString& set, const QList<Corpus::Page>& pages, const std::vector<PageResult>& results,
                             const std::vector<Effects>& effects) {
    QMap<QString, qsizetype> characters;
    std::map<std::string, QMap<QString, Corpus::PassEffect>> byPass;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        characters[pages[i].kind] += results[at].ours.score.characters;
        characters[QStringLiteral("overall")] += results[at].ours.score.characters;
        for (const auto& [pass, effect] : effects[at]) {
            byPass[pass][pages[i].kind] += effect;
            byPass[pass][QStringLiteral("overall")] += effect;
        }
    }
    std::printf("\nset %s: each pass's edits undone one at a time in one recorded reading: edits (not undoable),\n"
                "lines made right / made wrong / CER points saved, overall then by kind\n", qPrintable(set));
    std::printf("%-20s %6s %5s %18s  %s\n", "pass", "edits", "unpl", "overall", "kinds");
    Attributed sorted;
    for (const std::string& pass : allPassNames()) {
        const auto found = byPass.find(pass);
        if (found == byPass.end()) {
            (isCellPass(pass) ? sorted.doubtful : sorted.untouched).push_back(pass);
            continue;
        }
        const QMap<QString, Corpus::PassEffect>& kinds = found->second;
        const Corpus::PassEffect& overall = kinds.value(QStringLiteral("overall"));
        QStringList perKind;
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
            if (it.key() != QLatin1String("overall"))
                perKind.append(it.key() + u' ' + attributed(*it, characters.value(it.key())));
        std::printf("%-20s %6d %5d %18s  %s\n", pass.c_str(), overall.edits, overall.unplaced,
                    qPrintable(attributed(overall, characters.value(QStringLiteral("overall")))),
                    qPrintable(perKind.join(QStringLiteral(", "))));
        if (!earnsClearly(overall, characters.value(QStringLiteral("overall"))))
            sorted.doubtful.push_back(pass);
    }
    std::printf("no edits: %s\n", qPrintable(QString::fromStdString(
        std::accumulate(sorted.untouched.begin(), sorted.untouched.end(), std::string(),
                        [](std::string all, const std::string& name) { return all.empty() ? name : all + ' ' + name; }))));
    std::fflush(stdout);
    return sorted;
}

// N pages spread evenly over the set, so every kind keeps some.
QList<Corpus::Page> spread(const QList<Corpus::Page>& pages, int count) {
    if (count <= 0 || count >= pages.size())
        return pages;
    QList<Corpus::Page> picked;
    for (int i = 0; i < count; ++i)
        picked.append(pages[static_cast<qsizetype>(static_cast<double>(i) * pages.size() / count)]);
    return picked;
}

}  // namespace

int main(int argc, char** argv) {
    Bench::holdOpenMPToOneThread(argv);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    const Arguments args = parse(QCoreApplication::arguments());
    for (const QString& set : args.sets) {
        QList<Corpus::Page> pages = Corpus::loadPages(set);
        if (!args.kind.isEmpty())
            pages.removeIf([&](const Corpus::Page& page) { return page.kind != args.kind; });
        if (pages.isEmpty()) {
            std::fprintf(stderr, "%s: no pages\n", qPrintable(set));
            return 1;
        }
        pages = spread(pages, args.pageCount);
        const QString name = QFileInfo(set).fileName();
        const auto blank = std::vector<PageResult>(static_cast<std::size_t>(pages.size()));
        Run run{args, pages, name, blank, args.passes, false, {}, 0, 0};
        run.traced = args.attribute;
        run.effects.resize(static_cast<std::size_t>(pages.size()));
        QCoro::waitFor(runAll(run));
        std::fputc('\n', stderr);
        report(name, pages, run.results);
        struct Ablation {
            std::vector<std::string> passes;
            std::vector<bool> reread;
            std::string label = {};
        };
        std::vector<Ablation> ablations;
        for (const std::vector<std::string>& passes : args.ablate)
            ablations.push_back({passes, {}});
        if (args.attribute) {
            const Attributed sorted = reportAttribution(name, pages, run.results, run.effects);
            // A pass that edited nothing on a page reads it as the full run did: only the
            // pages it edited are read again (every table's, for the table cells' passes).
            for (const std::string& pass : sorted.doubtful) {
                const bool cell = isCellPass(pass);
                std::vector<bool> reread(static_cast<std::size_t>(pages.size()));
                for (qsizetype i = 0; i < pages.size(); ++i)
                    reread[static_cast<std::size_t>(i)] =
                        cell ? !pages[i].tables.isEmpty() : run.effects[static_cast<std::size_t>(i)].contains(pass);
                ablations.push_back({{pass}, std::move(reread)});
            }
            if (!sorted.untouched.empty())
                ablations.push_back({sorted.untouched, {}, "no-edit passes (" + std::to_string(sorted.untouched.size()) + ")"});
        }
        std::vector<std::pair<std::string, std::vector<PageResult>>> without;
        for (const Ablation& ablation : ablations) {
            const std::vector<std::string>& passes = ablation.passes;
            const std::string label = !ablation.label.empty() ? ablation.label
                                      : passes.size() == 1 ? passes.front()
                                                           : "together (" + std::to_string(passes.size()) + ")";
            std::fprintf(stderr, "without %s: ", label.c_str());
            ZantrelReading::PassSwitches off = args.passes;
            off.off.insert(passes.begin(), passes.end());
            Run ablated{args, pages, name, ablation.reread.empty() ? blank : run.results, std::move(off), true, {}, 0, 0};
            ablated.reread = ablation.reread;
            QCoro::waitFor(runAll(ablated));
            std::fputc('\n', stderr);
            without.emplace_back(label, std::move(ablated.results));
        }
        if (!without.empty())
            reportAblation(name, pages, run.results, without);
    }
    return 0;
}
