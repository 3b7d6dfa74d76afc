#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QBuffer;
class QuaZip;
class QuaZipFile;

namespace lists {

// A part may inflate to at most kMaxPartSize bytes, and past kRatioFree bytes to at most
// kMaxRatio times its compressed size: a spreadsheet's XML deflates to about a tenth, a zip
// bomb to a thousandth.
constexpr qint64 kMaxPartSize = qint64(1) << 30;
constexpr qint64 kRatioFree = qint64(1) << 20;
constexpr qint64 kMaxRatio = 200;

// The parts of a zip container (.xlsx, .ods) in their order, read whole: only for small
// containers the program makes itself (tests); files from users go through ZipReader.
struct ZipEntry {
    QString name;
    QByteArray data;
    bool stored = false; // kept uncompressed (an .ods's "mimetype" must be)
};

bool readZip(const QByteArray &zip, std::vector<ZipEntry> &entries);
const ZipEntry *findEntry(const std::vector<ZipEntry> &entries, const QString &name);
// The container, or an empty array when it cannot be made.
QByteArray writeZip(const std::vector<ZipEntry> &entries);

// One part being inflated, in pieces, for a QXmlStreamReader: reading fails once the part
// grows past the limits above, or ends short of its size or with a wrong checksum. A UTF-8
// byte-order mark is left out.
class PartDevice : public QIODevice {
public:
    PartDevice(QuaZip &zip, const QString &name);
    ~PartDevice() override;
    // Starts inflating on a thread of its own, a few pieces ahead of the reader; false when the
    // part cannot be inflated. The container is not to be used otherwise until the device goes.
    bool startReading();
    bool isSequential() const override { return true; }
    // Why reading stopped short: too large, damaged; neither after a good end.
    bool tooLarge() const { return tooLarge_; }
    bool damaged() const { return damaged_; }
    qint64 inflated() const { return inflated_; }
    qint64 compressedSize() const { return compressed_; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Ahead;
    qint64 inflatePiece(char *data, qint64 maxSize); // on the inflating thread
    void startInflating();
    void stop();

    std::unique_ptr<QuaZipFile> file_;
    std::unique_ptr<Ahead> ahead_;
    std::atomic<qint64> inflated_ = 0;
    qint64 compressed_ = 0;
    qint64 expected_ = 0;
    bool started_ = false;
    bool ended_ = false;
    std::atomic<bool> tooLarge_ = false;
    std::atomic<bool> damaged_ = false;
};

// A container from users: the names of its parts, each once (a second part of one name is an
// error: programs differ in which of the two they read).
class ZipReader {
public:
    explicit ZipReader(const QByteArray &zip);
    ~ZipReader();
    // false when it is no zip, or names a part twice (duplicate then holds the name).
    bool open(QString &duplicate);
    bool contains(const QString &name) const;
    qint64 sizeOf(const QString &name) const; // inflated, as the container states it
    const QStringList &names() const { return names_; }
    QuaZip &zip() { return *zip_; }

private:
    QByteArray data_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QuaZip> zip_;
    QStringList names_;
    std::vector<qint64> sizes_;
};

// Writes a container part by part to a device open for writing: parts copied as they were
// compressed, and new ones.
class ZipWriter {
public:
    explicit ZipWriter(QIODevice &device);
    ~ZipWriter();
    bool open();
    // The part of source as it is stored there, without inflating it.
    bool copyRaw(QuaZip &source, const QString &name);
    // A new part written in pieces through write(): deflated at the fastest level, or at zlib's
    // usual one as office programs write (small containers, the benchmark's lists).
    enum class Level { Fastest, Usual };
    bool begin(const QString &name, bool stored, Level level = Level::Fastest);
    // Hands data to the part's own thread, which deflates and writes it while the caller makes
    // the next piece; false once writing has failed.
    bool write(const QByteArray &data);
    bool end(); // false when any write failed
    bool close();

private:
    struct Pipe;
    void startPipe();
    void stopPipe();

    std::unique_ptr<QIODevice> forward_;
    std::unique_ptr<QuaZip> zip_;
    std::unique_ptr<QuaZipFile> file_;
    std::unique_ptr<Pipe> pipe_;
};

} // namespace lists
