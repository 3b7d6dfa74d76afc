/*
 * Reads and writes zip containers through QuaZip, over an in-memory buffer or a caller's device.
 * readZip and writeZip handle a whole small container at once. ZipReader lists a container's parts
 * and refuses a name repeated without regard to case. PartDevice inflates one part on a thread of
 * its own, a bounded number of pieces ahead of its reader, and fails on size, ratio, length or
 * checksum. ZipWriter copies parts still compressed or deflates new ones on a thread fed through a
 * bounded queue, called as open, then begin, write and end for each part, then close. When no
 * thread can be started, both PartDevice and ZipWriter do that work on the caller's thread
 * instead.
 */
#include "lists/zip_package.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QBuffer>
#include <QSet>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace lists {

// On any failure this returns false with entries holding the parts read before it; a container
// without parts is a failure too.
bool readZip(const QByteArray &zip, std::vector<ZipEntry> &entries) {
    entries.clear();
    // QBuffer needs a non-const array, so it works on a local copy.
    QByteArray copy = zip;
    QBuffer buffer(&copy);
    QuaZip archive(&buffer);
    if (!archive.open(QuaZip::mdUnzip))
        return false;
    for (bool more = archive.goToFirstFile(); more; more = archive.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!archive.getCurrentFileInfo(&info))
            return false;
        QuaZipFile file(&archive);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // Zip method 0 is stored, so writeZip stores the part uncompressed again.
        ZipEntry entry{info.name, file.readAll(), info.method == 0};
        const bool ok = file.getZipError() == UNZ_OK;
        file.close();
        // The error is checked again after close, since a bad checksum is reported only when the
        // part is closed.
        if (!ok || file.getZipError() != UNZ_OK)
            return false; // a bad checksum or a cut-off part
        entries.push_back(std::move(entry));
    }
    const bool ok = archive.getZipError() == UNZ_OK;
    archive.close();
    return ok && !entries.empty();
}

// Names are matched exactly, with case; when a name repeats, the first entry is returned.
const ZipEntry *findEntry(const std::vector<ZipEntry> &entries, const QString &name) {
    for (const ZipEntry &entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

QByteArray writeZip(const std::vector<ZipEntry> &entries) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    ZipWriter writer(buffer);
    if (!writer.open())
        return {};
    for (const ZipEntry &entry : entries) {
        if (!writer.begin(entry.name, entry.stored, ZipWriter::Level::Usual) ||
            !writer.write(entry.data) || !writer.end())
            return {};
    }
    if (!writer.close())
        return {};
    return out;
}

// --- PartDevice -------------------------------------------------------------------------------

// The pieces inflated ahead of the reader.
struct PartDevice::Ahead {
    // Four pieces of 2^18 = 262144 bytes keep at most 1 MiB inflated ahead of the reader.
    static constexpr std::size_t kMaxPieces = 4;
    static constexpr qint64 kPiece = qint64(1) << 18;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> pieces;
    // How many bytes of the front piece readData has already handed out.
    qsizetype taken = 0; // of the first piece
    bool done = false;   // no piece will come
    bool stopping = false;
    std::thread thread;
};

PartDevice::PartDevice(QuaZip &zip, const QString &name)
    : file_(std::make_unique<QuaZipFile>(&zip)) {
    // When the part is not found, file_ is dropped and startReading then returns false.
    if (!zip.setCurrentFile(name, QuaZip::csSensitive))
        file_.reset();
}

PartDevice::~PartDevice() {
    stop();
}

// stopping is set under the lock so the waiting thread's predicate sees it; the join keeps the
// thread from outliving this object.
void PartDevice::stop() {
    if (!ahead_)
        return;
    {
        const std::lock_guard lock(ahead_->mutex);
        ahead_->stopping = true;
    }
    ahead_->changed.notify_all();
    if (ahead_->thread.joinable())
        ahead_->thread.join();
}

bool PartDevice::startReading() {
    if (!file_ || !file_->open(QIODevice::ReadOnly))
        return false;
    QuaZipFileInfo64 info;
    if (!file_->getFileInfo(&info))
        return false;
    compressed_ = qint64(info.compressedSize);
    expected_ = qint64(info.uncompressedSize);
    // For example, 2 MiB stated against 5000 compressed bytes: 2097152 / 200 = 10485 > 5000, so
    // the part is refused. Reading still starts and returns -1 at once.
    if (expected_ > kMaxPartSize || (expected_ > kRatioFree && expected_ / kMaxRatio > compressed_))
        tooLarge_ = true; // refused before a byte is inflated
    // Unbuffered: each read goes straight to readData, so pieces are not copied into a second
    // buffer.
    if (!QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    ahead_ = std::make_unique<Ahead>();
    try {
        startInflating();
    } catch (const std::system_error &) {
        // std::thread throws system_error when no thread can be created.
        ahead_.reset(); // no thread to be had: the reader inflates each piece itself
    }
    return true;
}

void PartDevice::startInflating() {
    ahead_->thread = std::thread([this, ahead = ahead_.get()] {
        for (;;) {
            {
                std::unique_lock lock(ahead->mutex);
                ahead->changed.wait(lock, [&] {
                    return ahead->pieces.size() < Ahead::kMaxPieces || ahead->stopping;
                });
                if (ahead->stopping)
                    break;
            }
            QByteArray piece;
            qint64 n = -1;
            // If the resize throws, n stays -1, so the thread marks done and stops.
            try {
                piece.resize(Ahead::kPiece);
                n = inflatePiece(piece.data(), piece.size());
            } catch (...) { // memory ran out
                damaged_ = true;
            }
            const std::lock_guard lock(ahead->mutex);
            // The end, a failure and a limit all end the thread alike; readData tells them apart
            // by tooLarge_ and damaged_.
            if (n <= 0) {
                ahead->done = true;
                break;
            }
            piece.resize(qsizetype(n));
            ahead->pieces.push_back(std::move(piece));
            ahead->changed.notify_all();
        }
        // Wakes a reader still waiting, so it sees done.
        ahead->changed.notify_all();
    });
}

// Each call copies from the front piece only, so a call can return fewer bytes than maxSize. With
// maxSize 100000, a 262144-byte piece gives 100000, 100000 and then 62144. It returns 0 at a good
// end and -1 after a refusal or damage.
qint64 PartDevice::readData(char *data, qint64 maxSize) {
    if (!ahead_)
        return inflatePiece(data, maxSize);
    std::unique_lock lock(ahead_->mutex);
    ahead_->changed.wait(lock, [&] { return !ahead_->pieces.empty() || ahead_->done; });
    if (ahead_->pieces.empty())
        return tooLarge_ || damaged_ ? -1 : 0;
    const QByteArray &piece = ahead_->pieces.front();
    const qint64 n = std::min(maxSize, qint64(piece.size() - ahead_->taken));
    std::memcpy(data, piece.constData() + ahead_->taken, std::size_t(n));
    ahead_->taken += qsizetype(n);
    if (ahead_->taken == piece.size()) {
        ahead_->pieces.pop_front();
        ahead_->taken = 0;
        lock.unlock();
        // Notified after unlocking, so the woken inflating thread can take the lock at once and
        // fill the freed slot.
        ahead_->changed.notify_all();
    }
    return n;
}

qint64 PartDevice::inflatePiece(char *data, qint64 maxSize) {
    // Once the part has ended or failed, every later call gives the same result.
    if (ended_ || tooLarge_ || damaged_)
        return tooLarge_ || damaged_ ? -1 : 0;
    qint64 n = file_->read(data, maxSize);
    if (n < 0) {
        damaged_ = true;
        return -1;
    }
    if (n == 0) {
        ended_ = true;
        file_->close();
        // A part cut short, or one whose checksum is wrong.
        if (inflated_ != expected_ || file_->getZipError() != UNZ_OK)
            damaged_ = true;
        return damaged_ ? -1 : 0;
    }
    inflated_ += n;
    if (inflated_ > kMaxPartSize || inflated_ > expected_ ||
        (inflated_ > kRatioFree && inflated_ / kMaxRatio > compressed_)) {
        // Going past the stated size alone is damage; going past the hard cap or the ratio is
        // counted as too large.
        tooLarge_ = inflated_ > kMaxPartSize || inflated_ / kMaxRatio > compressed_;
        damaged_ = !tooLarge_;
        return -1;
    }
    if (!started_) {
        started_ = true;
        // Only the first read is checked, and only when it returns at least three bytes.
        if (n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
            std::memmove(data, data + 3, std::size_t(n - 3));
            n -= 3;
        }
    }
    return n;
}

// --- ZipReader --------------------------------------------------------------------------------

ZipReader::ZipReader(const QByteArray &zip) : data_(zip) {
    // The buffer reads data_, the reader's own copy, so the caller's array may go.
    buffer_ = std::make_unique<QBuffer>(&data_);
    zip_ = std::make_unique<QuaZip>(buffer_.get());
}

ZipReader::~ZipReader() = default;

bool ZipReader::open(QString &duplicate) {
    if (!zip_->open(QuaZip::mdUnzip))
        return false;
    QSet<QString> seen;
    for (bool more = zip_->goToFirstFile(); more; more = zip_->goToNextFile()) {
        const QString name = zip_->getCurrentFileName();
        // Part names are compared as the containers' own rules do, without case.
        const QString key = name.toLower();
        // Lowercased keys make "Sheet1.xml" and "sheet1.xml" a duplicate; duplicate gets the later
        // name as the container spells it.
        if (seen.contains(key)) {
            duplicate = name;
            return false;
        }
        seen.insert(key);
        QuaZipFileInfo64 info;
        if (!zip_->getCurrentFileInfo(&info))
            return false;
        names_ << name;
        sizes_.push_back(qint64(info.uncompressedSize));
    }
    // A container without parts fails.
    return zip_->getZipError() == UNZ_OK && !names_.isEmpty();
}

bool ZipReader::contains(const QString &name) const {
    return names_.contains(name);
}

qint64 ZipReader::sizeOf(const QString &name) const {
    const qsizetype at = names_.indexOf(name);
    // A name that is not listed, case included, gives 0.
    return at < 0 ? 0 : sizes_[std::size_t(at)];
}

// --- ZipWriter --------------------------------------------------------------------------------

namespace {
// The writer's device as QuaZip sees it: QuaZip closes the device it wrote, and a QSaveFile must
// stay open to be committed.
class ForwardDevice : public QIODevice {
public:
    explicit ForwardDevice(QIODevice &target) : target_(target) {}
    bool isSequential() const override { return target_.isSequential(); }
    // Both positions move, so QIODevice's own position and the target's stay in step.
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && target_.seek(pos); }
    qint64 size() const override { return target_.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override { return target_.read(data, maxSize); }
    qint64 writeData(const char *data, qint64 size) override { return target_.write(data, size); }

private:
    QIODevice &target_;
};
} // namespace

// The pieces of a part on their way to the thread that deflates them: a few at a time, so that
// memory stays bounded when deflating is the slower side.
struct ZipWriter::Pipe {
    static constexpr std::size_t kMaxPieces = 4;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> pieces;
    bool closing = false;
    bool failed = false;
    std::thread thread;
};

ZipWriter::ZipWriter(QIODevice &device)
    : forward_(std::make_unique<ForwardDevice>(device)),
      zip_(std::make_unique<QuaZip>(forward_.get())) {}

ZipWriter::~ZipWriter() {
    stopPipe();
}

// The thread returns only once the queue is empty, so pieces already handed over are still written
// before the join.
void ZipWriter::stopPipe() {
    if (!pipe_)
        return;
    {
        const std::lock_guard lock(pipe_->mutex);
        pipe_->closing = true;
    }
    pipe_->changed.notify_all();
    if (pipe_->thread.joinable())
        pipe_->thread.join();
}

bool ZipWriter::open() {
    return zip_->open(QuaZip::mdCreate);
}

bool ZipWriter::copyRaw(QuaZip &source, const QString &name) {
    if (!source.setCurrentFile(name, QuaZip::csSensitive))
        return false;
    QuaZipFile in(&source);
    int method = 0;
    int level = 0;
    // The last argument opens the part raw: its compressed bytes are read without inflating.
    if (!in.open(QIODevice::ReadOnly, &method, &level, true))
        return false;
    QuaZipFileInfo64 info;
    if (!in.getFileInfo(&info))
        return false;
    QuaZipNewInfo newInfo(info);
    // Raw writing cannot count the inflated bytes, so the size comes from the source, with its CRC
    // passed to open below.
    newInfo.uncompressedSize = ulong(info.uncompressedSize);
    QuaZipFile out(zip_.get());
    if (!out.open(QIODevice::WriteOnly, newInfo, nullptr, info.crc, method, level, true))
        return false;
    // The compressed bytes are copied in pieces of 1 MiB.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(piece.data(), piece.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(piece.constData(), n) != n)
            return false;
    }
    in.close();
    out.close();
    return out.getZipError() == ZIP_OK;
}

bool ZipWriter::begin(const QString &name, bool stored, Level level) {
    // A part left unended has its queued pieces written and its thread joined before file_ is
    // replaced.
    stopPipe(); // a part left unended
    pipe_.reset();
    file_ = std::make_unique<QuaZipFile>(zip_.get());
    QuaZipNewInfo info(name);
    info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    // A list's save deflates at the fastest level: a sheet's XML deflates to about a tenth at
    // any level, and level 6 took a third of a large list's save.
    const int deflateLevel = level == Level::Fastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
    // A stored part is written with method 0 and level 0; otherwise it is deflated at the chosen
    // level.
    if (!file_->open(QIODevice::WriteOnly, info, nullptr, 0, stored ? 0 : Z_DEFLATED,
                     stored ? 0 : deflateLevel))
        return false;
    pipe_ = std::make_unique<Pipe>();
    try {
        startPipe();
    } catch (const std::system_error &) {
        pipe_.reset(); // no thread to be had: write() deflates itself
    }
    return true;
}

void ZipWriter::startPipe() {
    // The thread holds raw pointers to pipe_ and file_; stopPipe joins it before either is reset.
    pipe_->thread = std::thread([pipe = pipe_.get(), file = file_.get()] {
        for (;;) {
            QByteArray piece;
            {
                std::unique_lock lock(pipe->mutex);
                pipe->changed.wait(lock, [&] { return !pipe->pieces.empty() || pipe->closing; });
                if (pipe->pieces.empty())
                    return;
                piece = std::move(pipe->pieces.front());
                pipe->pieces.pop_front();
            }
            // Wakes a write() waiting for room in the queue.
            pipe->changed.notify_all();
            bool written = false;
            try {
                written = file->write(piece) == piece.size();
            } catch (...) { // memory ran out in the compressor
            }
            // After a failure the thread keeps draining the queue, so a writer waiting for room
            // does not block on it.
            if (!written) {
                const std::lock_guard lock(pipe->mutex);
                pipe->failed = true;
            }
        }
    });
}

// Blocks while four pieces are queued. true means only that the piece was queued; a failure to
// deflate it shows in a later write() or in end().
bool ZipWriter::write(const QByteArray &data) {
    if (!file_)
        return false;
    if (!pipe_)
        return file_->write(data) == data.size();
    {
        std::unique_lock lock(pipe_->mutex);
        pipe_->changed.wait(
            lock, [&] { return pipe_->pieces.size() < Pipe::kMaxPieces || pipe_->failed; });
        if (pipe_->failed)
            return false;
        pipe_->pieces.push_back(data);
    }
    pipe_->changed.notify_all();
    return true;
}

// Without a part begun this returns false.
bool ZipWriter::end() {
    if (!file_)
        return false;
    stopPipe();
    // The thread has been joined, so failed is read here without the lock.
    const bool written = !pipe_ || !pipe_->failed;
    pipe_.reset();
    file_->close();
    const bool ok = written && file_->getZipError() == ZIP_OK;
    file_.reset();
    return ok;
}

// Closing QuaZip writes the container's central directory; errors there show only in the code
// returned.
bool ZipWriter::close() {
    zip_->close();
    return zip_->getZipError() == ZIP_OK;
}

} // namespace lists
