/*
 * Pulls XML tokens out of a byte stream that arrives in pieces from device_, keeping only a window
 * buf_ whose first byte sits at absolute offset base_. readNext drives the scan: it compacts the
 * window, then hands each position to scanText or scanMarkup. These call peek, find and scanName
 * to pull in more bytes, and call fail() on anything outside the XML they accept. Names, texts and
 * values are views into buf_, or into text_ and decoded_ when rewritten, so they hold only until
 * the next readNext. After scanning, fillRaw and readRawTo move the window forward for byte reads
 * through bytes and lastIndexOf.
 */
#include "lists/xml_scanner.h"

#include "csv/text_encoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace lists {

namespace {

// Read in pieces of this size; a token (a tag, a text between two tags) may grow to kMaxToken.
constexpr qsizetype kPiece = qsizetype(1) << 16;
// 1 << 26 is 64 MiB; fill refuses more input once more unread bytes than this are held.
constexpr qsizetype kMaxToken = qsizetype(1) << 26;
// Bytes done with are dropped once there are this many.
constexpr qsizetype kDrop = qsizetype(1) << 18;

// Bit flags per byte value, combined in kClasses so each scan loop needs one table lookup tested
// against the flag it cares about.
enum : unsigned char {
    kNameStart = 1,
    kNameChar = 2,
    kSpace = 4,
    kTextSpecial = 8,   // '&', '\r', ']' and the forbidden: looked at in a text
    kValueSpecial = 16, // '&', white space but the blank, '<' and the forbidden: in a value
    kForbidden = 32,    // control characters XML has no place for
};

// Built at compile time. Bytes 0x80 and above count as name bytes, so UTF-8 names pass without
// decoding. Control bytes below 0x20 other than tab, LF and CR are forbidden and also special for
// text and values, so loops that look only for special bytes still stop on them.
constexpr std::array<unsigned char, 256> makeClasses() {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        unsigned char k = 0;
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (letter || c == '_' || c == ':' || c >= 0x80)
            k |= kNameStart | kNameChar;
        if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            k |= kNameChar;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            k |= kSpace;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            k |= kForbidden | kTextSpecial | kValueSpecial;
        if (c == '&' || c == '\r' || c == ']')
            k |= kTextSpecial;
        if (c == '&' || c == '\t' || c == '\n' || c == '\r' || c == '<')
            k |= kValueSpecial;
        classes[std::size_t(c)] = k;
    }
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = makeClasses();

// Goes through uchar so a negative char indexes 128..255 rather than falling outside the table.
inline unsigned char classOf(char c) {
    return kClasses[uchar(c)];
}

// Code points XML allows: tab, LF, CR, and everything from 0x20 up to 0x10FFFF except the
// surrogates and 0xFFFE/0xFFFF.
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The character of a reference's name ("lt", "#233", "#xE9"); false when XML has none.
bool referenced(QByteArrayView name, char32_t &c) {
    if (name == "lt")
        c = '<';
    else if (name == "gt")
        c = '>';
    else if (name == "amp")
        c = '&';
    else if (name == "quot")
        c = '"';
    else if (name == "apos")
        c = '\'';
    else if (name.size() >= 2 && name[0] == '#') {
        // Only a lowercase x marks hex; "#X41" fails, since 'X' is no decimal digit.
        const bool hex = name[1] == 'x';
        const QByteArrayView digits = name.sliced(hex ? 2 : 1);
        // At most eight digits keep value within 32 bits: 99999999 or 0xFFFFFFFF, both then
        // rejected by isXmlChar.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        char32_t value = 0;
        for (const char d : digits) {
            int v = -1;
            if (d >= '0' && d <= '9')
                v = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                v = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                v = d - 'A' + 10;
            if (v < 0)
                return false;
            // Example: "#x41" gives 4*16+1 = 65, 'A'; "#233" gives 233.
            value = value * (hex ? 16 : 10) + char32_t(v);
        }
        if (!isXmlChar(value))
            return false;
        c = value;
    } else {
        return false;
    }
    return true;
}

bool equalsNoCase(QByteArrayView a, QByteArrayView b) {
    return a.size() == b.size() && qstrnicmp(a.data(), b.data(), std::size_t(a.size())) == 0;
}

} // namespace

qint64 XmlScanner::lineNumber() const {
    // One-based: linesBefore_ holds the newlines already dropped by compact, and the count covers
    // the kept bytes up to errorAt_.
    const qsizetype end = std::min(errorAt_, buf_.size());
    return linesBefore_ + std::count(buf_.cbegin(), buf_.cbegin() + end, '\n') + 1;
}

QByteArrayView XmlScanner::localName() const {
    const QByteArrayView name = qualifiedName();
    // Example: "x:item" gives "item"; a name without a colon is returned whole.
    const qsizetype colon = name.indexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

QByteArrayView XmlScanner::attributeName(int i) const {
    const Attribute &a = attributes_[std::size_t(i)];
    return view(a.nameAt, a.nameLength);
}

QByteArrayView XmlScanner::attributeValue(int i) const {
    const Attribute &a = attributes_[std::size_t(i)];
    // Decoded values live in decoded_ at the offset stored in valueAt; the others are still spans
    // of buf_.
    if (a.decoded)
        return QByteArrayView(decoded_.data() + a.valueAt, a.valueLength);
    return view(a.valueAt, a.valueLength);
}

QByteArrayView XmlScanner::attribute(QByteArrayView qualified) const {
    // Linear search on the exact qualified name; an empty view when none matches.
    for (int i = 0; i < attributeCount(); ++i) {
        if (attributeName(i) == qualified)
            return attributeValue(i);
    }
    return {};
}

QByteArrayView XmlScanner::text() const {
    if (textDecoded_)
        return QByteArrayView(text_.data(), qsizetype(text_.size()));
    return view(textAt_, textLength_);
}

QByteArrayView XmlScanner::bytes(qint64 from, qint64 to) const {
    // from and to are absolute input offsets; subtracting base_ maps them into the kept window, so
    // both must lie within it.
    return view(qsizetype(from - base_), qsizetype(to - from));
}

qint64 XmlScanner::lastIndexOf(char c, qint64 before) const {
    // -1 when before does not reach past the first kept byte or c is absent before it; otherwise
    // an absolute offset.
    const qsizetype end = qsizetype(before - base_);
    if (end <= 0)
        return -1;
    const qsizetype at = buf_.lastIndexOf(c, end - 1);
    return at < 0 ? -1 : base_ + at;
}

XmlScanner::Token XmlScanner::fail() {
    // errorAt_ is where lineNumber stops counting; token_ stays Invalid, so later readNext calls
    // return it at once.
    errorAt_ = pos_;
    return token_ = Invalid;
}

bool XmlScanner::fill() {
    if (ended_)
        return false;
    // overLong_ makes readNext report an error at the end instead of a normal end of document.
    if (buf_.size() - pos_ > kMaxToken) {
        ended_ = true;
        overLong_ = true;
        return false;
    }
    const qsizetype old = buf_.size();
    if (buf_.capacity() < old + kPiece)
        buf_.reserve(std::max(2 * buf_.capacity(), old + kPiece));
    buf_.resize(old + kPiece);
    // A read error, the end of input or a missing device all end the stream for good through
    // ended_.
    const qint64 n = device_ ? device_->read(buf_.data() + old, kPiece) : -1;
    if (n <= 0) {
        buf_.resize(old);
        ended_ = true;
        return false;
    }
    buf_.resize(old + qsizetype(n));
    return true;
}

int XmlScanner::peek(qsizetype i) {
    // The byte as 0..255, or -1 when input ends before index i exists.
    while (i >= buf_.size()) {
        if (!fill())
            return -1;
    }
    return uchar(buf_.constData()[i]);
}

qsizetype XmlScanner::find(QByteArrayView what, qsizetype from) {
    for (;;) {
        const qsizetype at =
            what.size() == 1 ? buf_.indexOf(what[0], from) : buf_.indexOf(what, from);
        if (at >= 0)
            return at;
        // Restarts at the last what.size() - 1 old bytes so a match split across pieces is found:
        // for "-->" with the buffer ending in "--", the search resumes two bytes back.
        from = std::max(from, buf_.size() - what.size() + 1);
        if (!fill())
            return -1;
    }
}

void XmlScanner::compact() {
    // Everything before pos_ is done with, unless keep_, an absolute offset, asks to retain from
    // an earlier byte.
    qsizetype drop = pos_;
    if (keep_ >= 0)
        drop = std::min(drop, qsizetype(std::max<qint64>(0, keep_ - base_)));
    // Bytes are moved only in steps of at least kDrop, so few fills trigger the move.
    if (drop < kDrop)
        return;
    if (!raw_) // lines count only for the errors of scanning
        linesBefore_ += std::count(buf_.cbegin(), buf_.cbegin() + drop, '\n');
    buf_.remove(0, drop);
    // Relative positions shift down by drop while base_ rises by it, so absolute offsets keep
    // their values.
    base_ += drop;
    pos_ -= drop;
    errorAt_ = 0;
}

qsizetype XmlScanner::scanName(qsizetype at) {
    int c = peek(at);
    // Without a name-start byte the caller gets at back unchanged, meaning no name.
    if (c < 0 || !(kClasses[std::size_t(c)] & kNameStart))
        return at;
    for (++at;;) {
        // data and size are re-read after every fill, which may move the buffer.
        const char *const data = buf_.constData();
        const qsizetype size = buf_.size();
        while (at < size && (classOf(data[at]) & kNameChar))
            ++at;
        if (at < size || !fill())
            return at;
    }
}

// Returns whether decode must rewrite the span. It sets bad, returning false, on a forbidden
// control byte, on '<' (checked only in values) or on "]]>" in text. A lone ']', and a plain blank
// in a value, need nothing.
bool XmlScanner::needsDecoding(qsizetype at, qsizetype length, bool attribute, bool &bad) const {
    const char *p = buf_.constData() + at;
    const char *const end = p + length;
    const unsigned char special = attribute ? kValueSpecial : kTextSpecial;
    bool needs = false;
    for (; p < end; ++p) {
        const unsigned char k = classOf(*p);
        if (!(k & special))
            continue;
        if ((k & kForbidden) || *p == '<') {
            bad = true;
            return false;
        }
        if (*p == ']') {
            if (end - p >= 3 && p[1] == ']' && p[2] == '>') {
                bad = true;
                return false;
            }
            continue;
        }
        needs = true;
    }
    return needs;
}

// Appends the span with line ends normalized and references replaced; false when a '&' has no ';'
// after it or names a reference that referenced rejects. In text "a&lt;b\r\nc" becomes "a<b\nc";
// in a value, "\r\n" and each tab or LF become one blank.
bool XmlScanner::decode(qsizetype at, qsizetype length, std::string &out, bool attribute) const {
    const char *p = buf_.constData() + at;
    const char *const end = p + length;
    while (p < end) {
        const char c = *p;
        if (c == '\r') {
            out += attribute ? ' ' : '\n';
            // CR LF counts as a single line end.
            p += p + 1 < end && p[1] == '\n' ? 2 : 1;
        } else if (attribute && (c == '\t' || c == '\n')) {
            out += ' ';
            ++p;
        } else if (c == '&') {
            const char *semicolon =
                static_cast<const char *>(std::memchr(p, ';', std::size_t(end - p)));
            char32_t ch = 0;
            if (!semicolon || !referenced(QByteArrayView(p + 1, semicolon - p - 1), ch))
                return false;
            csv::appendCodePoint(ch, out);
            p = semicolon + 1;
        } else {
            const char *next = p + 1;
            // Copies a run of plain bytes at once, up to the next byte that needs handling.
            while (next < end && *next != '&' && *next != '\r' &&
                   !(attribute && (*next == '\t' || *next == '\n')))
                ++next;
            out.append(p, std::size_t(next - p));
            p = next;
        }
    }
    return true;
}

XmlScanner::Token XmlScanner::readNext() {
    // Invalid and EndDocument are final.
    if (token_ == EndDocument || token_ == Invalid)
        return token_;
    if (raw_)
        return fail();
    // A self-closing tag yields its EndElement here, before compact runs, so the name and
    // attributes scanned for it still point at the right bytes.
    if (pendingEnd_) {
        pendingEnd_ = false;
        if (openAt_.empty())
            rootDone_ = true;
        return token_ = EndElement;
    }
    for (;;) {
        // Views into buf_ from the previous token may go stale here, as compact shifts the buffer.
        compact();
        if (pos_ >= buf_.size() && !fill()) {
            // Running out of input is a normal end only once the root element has closed and no
            // token was over long.
            if (!rootDone_ || overLong_)
                return fail();
            return token_ = EndDocument;
        }
        const Token token = buf_.constData()[pos_] == '<' ? scanMarkup() : scanText();
        // NoToken stands for skipped markup or white space; the loop moves on to what follows.
        if (token != NoToken)
            return token_ = token;
    }
}

XmlScanner::Token XmlScanner::scanText() {
    const qsizetype start = pos_;
    const qsizetype lt = find("<", start);
    if (openAt_.empty()) {
        // Outside the document's element only white space may stand.
        const qsizetype end = lt < 0 ? buf_.size() : lt;
        for (qsizetype i = start; i < end; ++i) {
            if (!(classOf(buf_.constData()[i]) & kSpace))
                return fail();
        }
        pos_ = end;
        return NoToken;
    }
    if (lt < 0)
        return fail(); // broken off inside an element
    bool bad = false;
    textAt_ = start;
    textLength_ = lt - start;
    // Text without references, CR or special bytes stays a view into buf_; otherwise a copy is
    // built in text_.
    textDecoded_ = needsDecoding(start, textLength_, false, bad);
    if (bad)
        return fail();
    if (textDecoded_) {
        text_.clear();
        if (!decode(start, textLength_, text_, false))
            return fail();
    }
    pos_ = lt;
    return Characters;
}

XmlScanner::Token XmlScanner::scanMarkup() {
    const int next = peek(pos_ + 1);
    if (next == '/')
        return scanEndTag();
    if (next == '?') {
        const qsizetype end = find("?>", pos_ + 2);
        const qsizetype nameEnd = scanName(pos_ + 2);
        // A target name must follow "<?" directly and end no later than "?>".
        if (end < 0 || nameEnd == pos_ + 2 || nameEnd > end)
            return fail();
        const QByteArrayView target = view(pos_ + 2, nameEnd - pos_ - 2);
        if (equalsNoCase(target, "xml")) {
            // The declaration, first of all and in UTF-8 if it names an encoding.
            if (base_ + pos_ != 0 || target != "xml")
                return fail();
            const QByteArrayView declaration = view(nameEnd, end - nameEnd);
            // Takes the first "encoding" anywhere in the declaration, then the next quote; the
            // text up to the same quote must name UTF-8 in any case.
            const qsizetype encoding = declaration.indexOf("encoding");
            if (encoding >= 0) {
                qsizetype i = encoding + 8;
                while (i < declaration.size() && declaration[i] != '"' && declaration[i] != '\'')
                    ++i;
                const qsizetype close =
                    i < declaration.size() ? declaration.indexOf(declaration[i], i + 1) : -1;
                if (close < 0 ||
                    !(equalsNoCase(declaration.sliced(i + 1, close - i - 1), "utf-8") ||
                      equalsNoCase(declaration.sliced(i + 1, close - i - 1), "utf8")))
                    return fail();
            }
        }
        // Other processing instructions are skipped whole.
        pos_ = end + 2;
        return NoToken;
    }
    if (next == '!') {
        if (peek(pos_ + 2) == '-' && peek(pos_ + 3) == '-') {
            const qsizetype end = find("-->", pos_ + 4);
            // A comment body may not contain "--".
            if (end < 0 || view(pos_ + 4, end - pos_ - 4).indexOf("--") >= 0)
                return fail();
            pos_ = end + 3;
            return NoToken;
        }
        constexpr QByteArrayView cdata("<![CDATA[");
        // Checks the rest of "<![CDATA[" after the "<!" already seen.
        for (qsizetype i = 2; i < cdata.size(); ++i) {
            if (peek(pos_ + i) != uchar(cdata[i]))
                return fail(); // a document type, or worse: no entity is declared here
        }
        // CDATA may stand only inside an element.
        if (openAt_.empty())
            return fail();
        const qsizetype start = pos_ + cdata.size();
        const qsizetype end = find("]]>", start);
        if (end < 0)
            return fail();
        textAt_ = start;
        textLength_ = end - start;
        textDecoded_ = false;
        for (qsizetype i = start; i < end; ++i) {
            const char c = buf_.constData()[i];
            if (classOf(c) & kForbidden)
                return fail();
            // The content is literal; only CR needs rewriting, so a copy is made only when one
            // occurs.
            textDecoded_ = textDecoded_ || c == '\r';
        }
        if (textDecoded_) {
            text_.clear();
            for (qsizetype i = start; i < end; ++i) {
                const char c = buf_.constData()[i];
                // CR LF collapses to LF and a lone CR becomes LF.
                if (c != '\r')
                    text_ += c;
                else if (i + 1 >= end || buf_.constData()[i + 1] != '\n')
                    text_ += '\n';
            }
        }
        pos_ = end + 3;
        return Characters;
    }
    return scanStartTag();
}

XmlScanner::Token XmlScanner::scanStartTag() {
    // One root only: a start tag after the root has closed fails.
    if (rootDone_)
        return fail();
    const qsizetype nameEnd = scanName(pos_ + 1);
    if (nameEnd == pos_ + 1)
        return fail();
    nameAt_ = pos_ + 1;
    nameLength_ = nameEnd - nameAt_;
    attributes_.clear();
    decoded_.clear();
    qsizetype i = nameEnd;
    bool selfClosing = false;
    for (;;) {
        int c = peek(i);
        bool space = false;
        // space records whether white space came before this attribute, as each one requires it.
        while (c >= 0 && (kClasses[std::size_t(c)] & kSpace)) {
            space = true;
            c = peek(++i);
        }
        if (c == '>') {
            ++i;
            break;
        }
        if (c == '/') {
            if (peek(i + 1) != '>')
                return fail();
            i += 2;
            selfClosing = true;
            break;
        }
        // Anything but > or /> must be an attribute after white space.
        if (c < 0 || !space)
            return fail();
        const qsizetype nameAt = i;
        i = scanName(i);
        if (i == nameAt)
            return fail();
        const qsizetype nameLength = i - nameAt;
        c = peek(i);
        while (c >= 0 && (kClasses[std::size_t(c)] & kSpace))
            c = peek(++i);
        if (c != '=')
            return fail();
        c = peek(++i);
        while (c >= 0 && (kClasses[std::size_t(c)] & kSpace))
            c = peek(++i);
        if (c != '"' && c != '\'')
            return fail();
        const char quote = char(c);
        const qsizetype valueAt = i + 1;
        // The value runs to the next matching quote; the other kind of quote may stand inside.
        const qsizetype valueEnd = find(QByteArrayView(&quote, 1), valueAt);
        if (valueEnd < 0)
            return fail();
        for (const Attribute &a : attributes_) {
            if (view(a.nameAt, a.nameLength) == view(nameAt, nameLength))
                return fail(); // an attribute given twice
        }
        bool bad = false;
        Attribute attribute{nameAt, nameLength, valueAt, valueEnd - valueAt, false};
        // A decoded value is appended to decoded_, and its offset and length there replace the
        // buffer position.
        if (needsDecoding(valueAt, valueEnd - valueAt, true, bad)) {
            attribute.valueAt = qsizetype(decoded_.size());
            if (!decode(valueAt, valueEnd - valueAt, decoded_, true))
                return fail();
            attribute.valueLength = qsizetype(decoded_.size()) - attribute.valueAt;
            attribute.decoded = true;
        }
        // needsDecoding returns false when it sets bad, so this catches values that were never
        // decoded.
        if (bad)
            return fail();
        attributes_.push_back(attribute);
        i = valueEnd + 1;
    }
    pos_ = i;
    rootSeen_ = true;
    if (selfClosing) {
        pendingEnd_ = true;
    } else {
        // open_ holds the open names end to end and openAt_ their start offsets: after <a><bc>,
        // open_ is "abc" and openAt_ is {0, 1}.
        openAt_.push_back(qsizetype(open_.size()));
        open_.append(buf_.constData() + nameAt_, std::size_t(nameLength_));
    }
    return StartElement;
}

XmlScanner::Token XmlScanner::scanEndTag() {
    const qsizetype nameEnd = scanName(pos_ + 2);
    if (nameEnd == pos_ + 2 || openAt_.empty())
        return fail();
    qsizetype i = nameEnd;
    int c = peek(i);
    while (c >= 0 && (kClasses[std::size_t(c)] & kSpace))
        c = peek(++i);
    nameAt_ = pos_ + 2;
    nameLength_ = nameEnd - nameAt_;
    // The end tag must equal the innermost open name, the tail of open_ from openAt_.back().
    if (c != '>' || QByteArrayView(open_.data(), qsizetype(open_.size())).sliced(openAt_.back()) !=
                        qualifiedName())
        return fail();
    // Popping cuts open_ back to where that name began.
    open_.resize(std::size_t(openAt_.back()));
    openAt_.pop_back();
    if (openAt_.empty())
        rootDone_ = true;
    pos_ = i + 1;
    return EndElement;
}

// Appends every Characters token until the element's EndElement; a nested start tag makes the scan
// Invalid, and any error or other token ends the loop.
void XmlScanner::readElementText(std::string &text) {
    for (;;) {
        switch (readNext()) {
        case Characters: {
            const QByteArrayView piece = this->text();
            text.append(piece.data(), std::size_t(piece.size()));
            break;
        }
        case StartElement:
            fail();
            return;
        default:
            return; // its end, or an error
        }
    }
}

void XmlScanner::skipCurrentElement() {
    // Meant after a StartElement: depth counting reads through nested elements until the matching
    // end or atEnd().
    int depth = 1;
    while (depth > 0 && !atEnd()) {
        const Token token = readNext();
        if (token == StartElement)
            ++depth;
        else if (token == EndElement)
            --depth;
    }
}

bool XmlScanner::fillRaw() {
    // Scanning is over: only what a patch keeps stays.
    raw_ = true;
    // Marking every byte done lets compact drop all but what keep_ asks for; with raw_ set it
    // stops counting lines.
    pos_ = buf_.size();
    compact();
    return fill();
}

bool XmlScanner::readRawTo(qint64 offset) {
    // Pulls pieces until readEnd() reaches offset; false if input ends first.
    while (readEnd() < offset) {
        if (!fillRaw())
            return false;
    }
    return true;
}

bool XmlScanner::readRaw() {
    return fillRaw();
}

// Converts UTF-8 bytes to UTF-16 in scratch and returns a view into it, valid until scratch
// changes. Pure ASCII is widened byte by byte; otherwise a stateless decoder handles the whole
// span, keeping a leading byte-order mark as a character.
QStringView utf16(QByteArrayView bytes, std::u16string &scratch) {
    scratch.resize(std::size_t(bytes.size()) + 1);
    qsizetype i = 0;
    for (; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        if (c >= 0x80)
            break;
        scratch[std::size_t(i)] = c;
    }
    if (i == bytes.size())
        return QStringView(scratch.data(), i);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    // requiredSpace is an upper bound; the returned view covers only what was written.
    scratch.resize(std::size_t(decoder.requiredSpace(bytes.size())));
    QChar *const start = reinterpret_cast<QChar *>(scratch.data());
    const QChar *const end = decoder.appendToBuffer(start, bytes);
    return QStringView(start, end - start);
}

} // namespace lists
