// bench_lists [rows-csv [rows-xlsx]]: a CSV of 1,000,000 rows and an .xlsx of 100,000 rows,
// each opened, computed and saved on a worker thread while the main thread runs an event loop
// with a 5 ms timer. Prints wall time, rows per second, the peak resident memory and the
// longest gap between two timer ticks (the longest the event loop could not answer).
#include "lists/person_list.h"
#include "lists/zip_package.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

const char *const kPeople[] = {
    "Pavoretti;Gianfranco;07/09/1975;M;Roma;PVRGFR75P07H501A",
    "Bianchi;Anna;12/03/2011;F;Milano;",
    "Esposito;Luca;30/11/2010;M;Napoli;SPSLCU10S30F839U",
    "Rossi;Giulia;31/02/2011;F;Torino;",
};

QByteArray csv(int rows) {
    QByteArray data = "Cognome;Nome;Data di nascita;Sesso;Luogo di nascita;Codice fiscale\r\n";
    for (int i = 0; i < rows; ++i)
        data += QByteArray(kPeople[i % 4]) + "\r\n";
    return data;
}

QByteArray xlsx(int rows) {
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\""
                       "http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    const auto row = [&](int r, const QList<QByteArray> &cells) {
        sheet += "<row r=\"" + QByteArray::number(r) + "\">";
        for (const QByteArray &cell : cells)
            sheet += "<c t=\"inlineStr\"><is><t>" + cell + "</t></is></c>";
        sheet += "</row>";
    };
    row(1, {"Cognome", "Nome", "Data di nascita", "Sesso", "Luogo di nascita", "Codice fiscale"});
    for (int i = 0; i < rows; ++i)
        row(i + 2, QByteArray(kPeople[i % 4]).split(';'));
    sheet += "</sheetData></worksheet>";
    return lists::writeZip(
        {{u"xl/workbook.xml"_qs,
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
          false},
         {u"xl/_rels/workbook.xml.rels"_qs,
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>",
          false},
         {u"xl/worksheets/sheet1.xml"_qs, sheet, false}});
}

long peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void run(const char *name, const QString &path, const QString &out, int rows,
         const municipality::MunicipalityList &places) {
    QElapsedTimer wall;
    wall.start();
    bool ok = false;
    QString error;
    QThread *worker = QThread::create([&] {
        lists::PersonList list;
        ok = list.open(path, error) && list.computeAll(places, QDate(2026, 12, 12)) &&
             list.save(out, error);
    });
    QElapsedTimer tick;
    qint64 longest = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout,
                     [&] { longest = std::max(longest, tick.restart()); });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    tick.start();
    timer.start();
    worker->start();
    loop.exec();
    timer.stop();
    delete worker;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    std::printf(
        "%s: %d rows, %s, %.2f s, %.0f rows/s, peak RSS %ld MB, longest stall %lld ms%s%s\n", name,
        rows, ok ? "ok" : "FAILED", seconds, rows / seconds, peakRssMb(), longest,
        error.isEmpty() ? "" : ": ", qPrintable(error));
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int csvRows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int xlsxRows = argc > 2 ? std::atoi(argv[2]) : 100000;
    const auto places =
        municipality::MunicipalityList::load(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    QTemporaryDir dir;
    {
        QFile file(dir.filePath(u"big.csv"_qs));
        file.open(QIODevice::WriteOnly);
        file.write(csv(csvRows));
        QFile sheet(dir.filePath(u"big.xlsx"_qs));
        sheet.open(QIODevice::WriteOnly);
        sheet.write(xlsx(xlsxRows));
    }
    std::printf("before: peak RSS %ld MB (register and the files made)\n", peakRssMb());
    run("csv", dir.filePath(u"big.csv"_qs), dir.filePath(u"big-codici.csv"_qs), csvRows, places);
    run("xlsx", dir.filePath(u"big.xlsx"_qs), dir.filePath(u"big-codici.xlsx"_qs), xlsxRows,
        places);
    return 0;
}
