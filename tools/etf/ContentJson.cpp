#include "etf/ContentJson.h"

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

void appendEscapedUnit(QByteArray& out, char16_t unit)
{
    out.append("\\u");
    out.append(HexDigits[(unit >> 12) & 0xF]);
    out.append(HexDigits[(unit >> 8) & 0xF]);
    out.append(HexDigits[(unit >> 4) & 0xF]);
    out.append(HexDigits[unit & 0xF]);
}

void appendString(QByteArray& out, QStringView text)
{
    out.append('"');
    qsizetype plainFrom = 0;
    // Runs of ordinary characters go out in one conversion; only the characters that
    // need escaping are handled one by one.
    const auto flush = [&](qsizetype upTo) {
        if (upTo > plainFrom)
            out.append(text.mid(plainFrom, upTo - plainFrom).toUtf8());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        const char* shortForm = nullptr;
        if (u == u'"')
            shortForm = "\\\"";
        else if (u == u'\\')
            shortForm = "\\\\";
        const bool needsEscape = u < 0x20 || QChar::isSurrogate(u);
        if (!shortForm && !needsEscape)
            continue;
        flush(i);
        if (shortForm)
            out.append(shortForm);
        else
            appendEscapedUnit(out, u);
        plainFrom = i + 1;
    }
    flush(text.size());
    out.append('"');
}

// Writes "name":value pairs separated by commas, inside one object.
class ObjectWriter {
public:
    explicit ObjectWriter(QByteArray& out) : m_out(out) { m_out.append('{'); }
    ~ObjectWriter() { m_out.append('}'); }

    void field(const char* name, int value)
    {
        key(name);
        m_out.append(QByteArray::number(value));
    }
    void field(const char* name, const QString& value)
    {
        key(name);
        appendString(m_out, value);
    }

private:
    void key(const char* name)
    {
        if (!m_first)
            m_out.append(',');
        m_first = false;
        m_out.append('"').append(name).append("\":");
    }

    QByteArray& m_out;
    bool m_first = true;
};

void writeRecord(QByteArray& out, const QuestionRecord& r)
{
    ObjectWriter o(out);
    o.field("QuestNo", r.QuestNo);
    o.field("Question", r.Question);
    o.field("Answer1", r.Answer1);
    o.field("Answer2", r.Answer2);
    o.field("Answer3", r.Answer3);
    o.field("CorrectAnswer", r.CorrectAnswer);
    o.field("PageNo", r.PageNo);
    o.field("PartTitle", r.PartTitle);
    o.field("Explanation", r.Explanation);
}

void writeRecord(QByteArray& out, const BookletIndexRecord& r)
{
    ObjectWriter o(out);
    o.field("QuestNo", r.QuestNo);
    o.field("Page", r.Page);
    o.field("HintPos1", r.HintPos1);
    o.field("HintPos2", r.HintPos2);
    o.field("HintPos3", r.HintPos3);
    o.field("HintPos4", r.HintPos4);
}

void writeRecord(QByteArray& out, const AudioIndexRecord& r)
{
    ObjectWriter o(out);
    o.field("QuestNo", r.QuestNo);
    o.field("QuestionWav", r.QuestionWav);
    o.field("Answer1Wav", r.Answer1Wav);
    o.field("Answer2Wav", r.Answer2Wav);
    o.field("Answer3Wav", r.Answer3Wav);
}

void writeRecord(QByteArray& out, const RecordedError& e)
{
    ObjectWriter o(out);
    o.field("Label", e.label);
    o.field("Number", e.number);
}

template <typename Record>
void writeArray(QByteArray& out, const char* name, const QVector<Record>& items)
{
    out.append('"').append(name).append("\":[");
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.append(',');
        writeRecord(out, items[i]);
    }
    out.append(']');
}

} // namespace

QByteArray jsonString(QStringView text)
{
    QByteArray out;
    appendString(out, text);
    return out;
}

QByteArray contentTablesJson(const ContentTables& tables, const QVector<RecordedError>& errors)
{
    QByteArray out;
    out.reserve(256 * (tables.Questions.size() + tables.BookletIndex.size() + tables.AudioIndex.size()) + 256);
    out.append("{\"PartStart\":[");
    out.append(QByteArray::number(tables.PartStart1)).append(',');
    out.append(QByteArray::number(tables.PartStart2)).append(',');
    out.append(QByteArray::number(tables.PartStart3)).append(',');
    out.append(QByteArray::number(tables.PartStart4));
    // Written only for a home with the fifth bank, so the dump of any other home stays as it was.
    if (tables.hasPart5())
        out.append(',').append(QByteArray::number(tables.PartStart5));
    out.append("],");
    writeArray(out, "Questions", tables.Questions);
    out.append(',');
    writeArray(out, "BookletIndex", tables.BookletIndex);
    out.append(',');
    writeArray(out, "AudioIndex", tables.AudioIndex);
    out.append(',');
    writeArray(out, "Errors", errors);
    out.append('}');
    return out;
}
