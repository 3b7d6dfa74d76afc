#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <string>
#include <vector>

namespace lists {

// A pull reader of the XML that sheet parts hold, on their UTF-8 bytes: several times faster
// than QXmlStreamReader on a million rows, as it never makes UTF-16 text of what it skips or
// copies. Namespaces are not processed (names are compared with their prefixes, or by their
// local part). It refuses what is not well-formed XML: tags that do not match, a document
// broken off, names, attributes or characters that XML forbids, references to entities other
// than the five predefined ones and to characters outside XML's, a document type (no entity is
// ever declared), an encoding other than UTF-8. Offsets count the bytes the device gave.
class XmlScanner {
public:
    enum Token { NoToken, StartElement, EndElement, Characters, EndDocument, Invalid };

    explicit XmlScanner(QIODevice *device = nullptr) : device_(device) {}
    void setDevice(QIODevice *device) { device_ = device; }

    Token readNext();
    Token token() const { return token_; }
    bool atEnd() const { return token_ == EndDocument || token_ == Invalid; }
    bool hasError() const { return token_ == Invalid; }
    bool isStartElement() const { return token_ == StartElement; }
    bool isEndElement() const { return token_ == EndElement; }
    // The line of the error, from 1.
    qint64 lineNumber() const;
    // Where the current token ends: past the '>' of a tag, at the '<' after a text.
    qint64 offset() const { return base_ + pos_; }

    // Of a start or end element (a self-closing one gives both, at one offset).
    QByteArrayView qualifiedName() const { return view(nameAt_, nameLength_); }
    QByteArrayView localName() const;
    // A start element's attributes, their values with references resolved.
    int attributeCount() const { return int(attributes_.size()); }
    QByteArrayView attributeName(int i) const;
    QByteArrayView attributeValue(int i) const;
    // The value of the attribute of this qualified name; empty when there is none.
    QByteArrayView attribute(QByteArrayView qualified) const;
    // The text of Characters, references resolved and line ends made "\n".
    QByteArrayView text() const;

    // The text of the current start element up to its end, which becomes the current token;
    // an element inside it is an error, as with QXmlStreamReader's default.
    // The text is added to text.
    void readElementText(std::string &text);
    // Reads to the end of the current start element.
    void skipCurrentElement();

    // The bytes from offset on are kept for bytes() (a patch copies them); before it they may go.
    void keepFrom(qint64 offset) { keep_ = offset; }
    QByteArrayView bytes(qint64 from, qint64 to) const;
    // The offset of the last c before offset among the bytes kept; -1 when none is.
    qint64 lastIndexOf(char c, qint64 before) const;
    // Bytes read so far, whether scanned or not.
    qint64 readEnd() const { return base_ + buf_.size(); }
    // Reads on without scanning until offset is read; false when the part ends before it (or the
    // device fails). Scanning does not resume after it.
    bool readRawTo(qint64 offset);
    // Reads one more piece without scanning; false at the end (or when the device fails).
    bool readRaw();

private:
    struct Attribute {
        qsizetype nameAt, nameLength;
        qsizetype valueAt, valueLength; // in buf_, or in decoded_ when decoded
        bool decoded;
    };
    QByteArrayView view(qsizetype at, qsizetype length) const {
        return QByteArrayView(buf_.constData() + at, length);
    }
    Token fail();
    bool fill(); // one more piece; false at the end of the device
    bool fillRaw();
    int peek(qsizetype i); // the byte at index i, reading more as needed; -1 at the end
    qsizetype find(QByteArrayView what, qsizetype from); // reading more; -1 at the end
    void compact();
    Token scanText();
    Token scanMarkup();
    Token scanStartTag();
    Token scanEndTag();
    qsizetype scanName(qsizetype at); // past the name at at; at itself when none
    // Checks a text's characters and resolves its references into out (appended); false when
    // it is not XML. attribute: white space becomes a blank.
    bool decode(qsizetype at, qsizetype length, std::string &out, bool attribute) const;
    bool needsDecoding(qsizetype at, qsizetype length, bool attribute, bool &bad) const;

    QIODevice *device_;
    QByteArray buf_; // the bytes from base_ on
    qint64 base_ = 0;
    qsizetype pos_ = 0;
    qint64 keep_ = -1;       // none kept
    qint64 linesBefore_ = 0; // line ends before buf_
    qsizetype errorAt_ = 0;
    bool ended_ = false;
    bool overLong_ = false;
    bool raw_ = false;
    Token token_ = NoToken;
    bool pendingEnd_ = false; // a self-closing element's end comes next
    bool rootSeen_ = false;
    bool rootDone_ = false;
    qsizetype nameAt_ = 0, nameLength_ = 0;
    std::vector<Attribute> attributes_;
    std::string decoded_; // attribute values with references
    qsizetype textAt_ = 0, textLength_ = 0;
    bool textDecoded_ = false;
    std::string text_;
    std::string open_; // the open elements' names, one after another
    std::vector<qsizetype> openAt_;
};

// UTF-8 bytes as UTF-16, in scratch: no allocation once scratch has grown.
QStringView utf16(QByteArrayView bytes, std::u16string &scratch);

} // namespace lists
