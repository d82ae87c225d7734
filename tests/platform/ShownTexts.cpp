#include "ShownTexts.h"

#include <QRegularExpression>

#include <optional>

namespace {

// Calls that hand their argument on unchanged (string wrappers and the arguments of a format).
const QSet<QString>& passingCalls()
{
    static const QSet<QString> calls = {"QStringLiteral", "QLatin1String", "QLatin1StringView",
                                        "QString",        "fromUtf8",      "fromLatin1",
                                        "QStringView",    "arg",           "QStringList"};
    return calls;
}

// Qt's calls that show a text, with the places of their text arguments.
TextCalls qtTextCalls()
{
    const QSet<int> any;
    return {
        {"setText", any},
        {"setToolTip", any},
        {"setWindowTitle", any},
        {"setPlaceholderText", any},
        {"setAccessibleName", any},
        {"setAccessibleDescription", any},
        {"setStatusTip", any},
        {"setWhatsThis", any},
        {"setTitle", any},
        {"setInformativeText", any},
        {"setDetailedText", any},
        {"setLabelText", any},
        {"setSuffix", any},
        {"setPrefix", any},
        {"setSpecialValueText", any},
        {"showMessage", any},
        {"setHorizontalHeaderLabels", any},
        {"setVerticalHeaderLabels", any},
        {"setHeaderLabels", any},
        {"setTabText", {1}},
        {"setTabToolTip", {1}},
        {"setItemText", {1}},
        {"addTab", {1, 2}},
        {"insertTab", {2, 3}},
        {"addItem", {0, 1}},
        {"addItems", {0}},
        {"insertItem", {1, 2}},
        {"addAction", {0, 1}},
        {"addMenu", {0, 1}},
        {"addSection", {0, 1}},
        {"information", {1, 2}},
        {"warning", {1, 2}},
        {"critical", {1, 2}},
        {"question", {1, 2}},
        {"about", {1, 2}},
        {"getText", {1, 2}},
        {"getItem", {1, 2}},
        {"getOpenFileName", {1}},
        {"getSaveFileName", {1}},
        {"getExistingDirectory", {1}},
        {"QPushButton", {0}},
        {"QLabel", {0}},
        {"QCheckBox", {0}},
        {"QRadioButton", {0}},
        {"QGroupBox", {0}},
        {"QCommandLinkButton", {0, 1}},
        {"QAction", {0, 1}},
        {"QMenu", {0}},
        {"QListWidgetItem", {0}},
        {"QTableWidgetItem", {0}},
        {"QTreeWidgetItem", any},
        {"QStandardItem", {0}},
        {"QMessageBox", {1, 2}},
        // The code's own lookup for texts that may be keys: anything else shows as it is.
        {"localizedIfKey", {0}},
        // The arguments of a format are shown within its text.
        {"formatLocalized", {1}},
        {"localizedAppFormat", {1}},
    };
}

// A parameter or field that holds a text to show, by its name.
const QRegularExpression& textName()
{
    static const QRegularExpression name(QStringLiteral(
        R"(^(?:text|title|subtitle|message|caption|label|placeholder|prompt|heading|summary|)"
        R"(tooltip|toolTip|\w*(?:Text|Title|Caption|Label|Message|Placeholder|Prompt|Heading|)"
        R"(Tooltip|ToolTip|Subtitle)|accessibleName|accessibleDescription)(?:Key)?$)"));
    return name;
}

// The offset of the bracket that closes the one opened at `open`, or the end.
qsizetype closingBracket(const QString& code, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'(' || c == u'{' || c == u'[')
            ++depth;
        else if ((c == u')' || c == u'}' || c == u']') && --depth == 0)
            return i;
    }
    return code.size();
}

// The top-level parts, split at commas, of the brackets' content from `open`.
QStringList argumentsAt(const QString& code, qsizetype open)
{
    QStringList parts;
    const qsizetype close = closingBracket(code, open);
    int depth = 0;
    qsizetype start = open + 1;
    for (qsizetype i = open + 1; i < close; ++i) {
        const QChar c = code[i];
        if (c == u'(' || c == u'{' || c == u'[')
            ++depth;
        else if (c == u')' || c == u'}' || c == u']')
            --depth;
        else if (c == u',' && depth == 0) {
            parts << code.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << code.mid(start, close - start);
    return parts;
}

const QRegularExpression& callOpening()
{
    static const QRegularExpression opening(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\()"));
    return opening;
}

// Whether a file builds views (only their functions' texts reach the screen).
bool buildsViews(const SourceFile& file)
{
    static const QRegularExpression widget(QStringLiteral(
        R"(\b(?:QWidget|QDialog|QLabel|QAbstractButton|QPushButton|QMessageBox)\b)"));
    return widget.match(file.skeleton).hasMatch();
}

// The text parameters of the views' functions and constructors a file declares: in a file that
// builds views its constructors, the functions that make a widget (returning a pointer) and its
// set… functions; in any file the show… and present… functions. A name declared without a text
// parameter is recorded too, with the place -1, so that it hides another of the same name.
TextCalls declaredTextParameters(const SourceFile& file)
{
    static const QRegularExpression parameter(
        QStringLiteral(
            R"(^\s*(?:const\s+)?(?:QString|std::optional<QString>)\s*&?\s*([A-Za-z_]\w*)\s*(?:=.*)?$)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression viewFunction(QStringLiteral(R"(^(?:[A-Z]\w*|set[A-Z]\w*)$)"));
    static const QRegularExpression showingFunction(
        QStringLiteral(R"(^(?:show|present)[A-Z]\w*$)"));
    static const QRegularExpression makesWidget(QStringLiteral(R"(\*\s*(?:\w+::)*$)"));
    static const QSet<QString> keywords = {"if", "for", "while", "switch", "return", "catch"};
    const bool views = buildsViews(file);
    TextCalls calls;
    for (auto it = callOpening().globalMatch(file.skeleton); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        if (keywords.contains(name))
            continue;
        const bool view =
            views && (viewFunction.match(name).hasMatch() ||
                      makesWidget.match(file.skeleton.left(match.capturedStart())).hasMatch());
        if (!view && !showingFunction.match(name).hasMatch())
            continue;
        const QStringList parts = argumentsAt(file.skeleton, match.capturedEnd() - 1);
        QSet<int> texts;
        bool declaration = false;
        for (int i = 0; i < parts.size(); ++i) {
            const QRegularExpressionMatch typed = parameter.match(parts[i]);
            if (!typed.hasMatch())
                continue;
            declaration = true;
            if (textName().match(typed.captured(1)).hasMatch())
                texts.insert(i);
        }
        if (declaration)
            calls[name] += texts.isEmpty() ? QSet<int>{-1} : texts;
    }
    return calls;
}

const QString& wrappedLiteral()
{
    static const QString pattern = QStringLiteral(
        R"((?:(?:QStringLiteral|QLatin1String|QString|QString::fromUtf8)\s*\(\s*)?@(\d+)@)");
    return pattern;
}

// Fields of sheets and alerts that hold a text: "footer.primaryTitle = QStringLiteral(…)".
void addShownFields(const SourceFile& file, QHash<int, QString>& shown)
{
    static const QRegularExpression field(QStringLiteral(R"((?:\.|->)\s*(\w+)\s*=\s*)") +
                                          wrappedLiteral());
    for (auto it = field.globalMatch(file.skeleton); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (textName().match(match.captured(1)).hasMatch())
            shown.insert(match.captured(2).toInt(), QStringLiteral(".") + match.captured(1));
    }
}

// The name of the function whose body holds `offset`, or empty when the innermost body is a
// lambda's or none.
QString enclosingFunction(const QString& code, qsizetype offset)
{
    static const QSet<QString> notFunctions = {"if", "for", "while", "switch", "catch", "return"};
    static const QRegularExpression qualifiers(
        QStringLiteral(R"((?:\s|const|override|noexcept|final|mutable|->\s*[\w:<>&*]+)*$)"));
    int depth = 0;
    for (qsizetype i = offset; i >= 0; --i) {
        const QChar c = code[i];
        if (c == u'}') {
            ++depth;
            continue;
        }
        if (c != u'{')
            continue;
        if (depth > 0) {
            --depth;
            continue;
        }
        // An open block: a function's body when a parameter list ends before it.
        const QString before = code.left(i);
        const QRegularExpressionMatch tail = qualifiers.match(before);
        qsizetype end = tail.capturedStart();
        if (end <= 0 || before[end - 1] != u')')
            continue; // a block of statements, a namespace, a class
        int parens = 0;
        qsizetype open = end - 1;
        for (; open >= 0; --open) {
            if (before[open] == u')')
                ++parens;
            else if (before[open] == u'(' && --parens == 0)
                break;
        }
        qsizetype nameEnd = open;
        while (nameEnd > 0 && before[nameEnd - 1].isSpace())
            --nameEnd;
        qsizetype nameStart = nameEnd;
        while (nameStart > 0 &&
               (before[nameStart - 1].isLetterOrNumber() || before[nameStart - 1] == u'_'))
            --nameStart;
        const QString name = before.mid(nameStart, nameEnd - nameStart);
        if (name.isEmpty())
            return {}; // a lambda's body
        if (notFunctions.contains(name))
            continue;
        return name;
    }
    return {};
}

// Literals bound to a name: constants and variables ("kTitle = QStringLiteral(…)") and what a
// function returns ("return QStringLiteral(…);").
QHash<QString, QList<int>> boundLiterals(const SourceFile& file)
{
    static const QRegularExpression binding(
        QStringLiteral(R"((?:\b([A-Za-z_]\w*)\s*=|\b(?:QString|QLatin1String|auto|char\s*\*|)"
                       R"(QStringView)\s+([A-Za-z_]\w*)\s*[({])\s*)") +
        wrappedLiteral() + QStringLiteral(R"(\s*\)?\s*[;,)}])"));
    static const QRegularExpression returned(QStringLiteral(R"(\breturn\s+)") + wrappedLiteral() +
                                             QStringLiteral(R"(\s*\)?\s*;)"));
    QHash<QString, QList<int>> bound;
    for (auto it = binding.globalMatch(file.skeleton); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        bound[name] << match.captured(3).toInt();
    }
    for (auto it = returned.globalMatch(file.skeleton); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString function = enclosingFunction(file.skeleton, match.capturedStart());
        if (!function.isEmpty())
            bound[function] << match.captured(1).toInt();
    }
    return bound;
}

// The names an argument hands on as they are: standing alone, joined with "+" or chosen with
// "?:", or inside a call that passes its argument on; a function's name counts for its result.
QStringList namesHandedOn(const QString& argument)
{
    static const QRegularExpression token(QStringLiteral(R"([A-Za-z_]\w*|::|->|\.|[(){}\[\]])"));
    QStringList names;
    QString previous;
    for (auto it = token.globalMatch(argument); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString word = match.captured();
        if (word == u'(' || word == u'{' || word == u'[') {
            // A call's own arguments are its business, unless it passes them on.
            if (!passingCalls().contains(previous)) {
                const qsizetype close = closingBracket(argument, match.capturedStart());
                while (it.hasNext() && it.peekNext().capturedStart() <= close)
                    it.next();
            }
        } else if ((word[0].isLetter() || word[0] == u'_') && previous != u'.' &&
                   previous != QLatin1String("->")) {
            // A member of something else ("a.label", "m_model->title") is no name of this file.
            names << word;
        }
        previous = word;
    }
    return names;
}

// Literals compared with something ("symbol == QLatin1String(…)"), which no call shows.
QSet<int> comparedLiterals(const SourceFile& file)
{
    static const QRegularExpression before(QStringLiteral(R"((?:==|!=)\s*)") + wrappedLiteral());
    static const QRegularExpression after(QStringLiteral(R"(@(\d+)@\s*\)?\s*(?:==|!=))"));
    QSet<int> compared;
    for (const QRegularExpression* pattern : {&before, &after}) {
        for (auto it = pattern->globalMatch(file.skeleton); it.hasNext();)
            compared.insert(it.next().captured(1).toInt());
    }
    return compared;
}

} // namespace

TextCalls textCallsOf(const QList<SourceFile>& files)
{
    TextCalls calls = qtTextCalls();
    for (const SourceFile& file : files) {
        if (!file.path.endsWith(QLatin1String(".h")))
            continue;
        const TextCalls declared = declaredTextParameters(file);
        for (auto it = declared.cbegin(); it != declared.cend(); ++it)
            calls[it.key()] += it.value();
    }
    return calls;
}

QList<ShownLiteral> shownLiterals(const SourceFile& file, const TextCalls& knownCalls)
{
    // A file's own functions stand for their names in it.
    TextCalls calls = knownCalls;
    if (file.path.endsWith(QLatin1String(".cpp"))) {
        const TextCalls declared = declaredTextParameters(file);
        for (auto it = declared.cbegin(); it != declared.cend(); ++it)
            calls[it.key()] = it.value();
    }
    QHash<int, QString> shown;
    // Handed straight to a call, through calls that pass it on.
    const QSet<int> compared = comparedLiterals(file);
    for (const SourceLiteral& literal : file.literals) {
        if (compared.contains(literal.index))
            continue;
        for (int i = 0; i < literal.calls.size(); ++i) {
            const QString& call = literal.calls[i];
            if (passingCalls().contains(call))
                continue;
            const auto places = calls.constFind(call);
            if (places != calls.cend() &&
                (places->isEmpty() || places->contains(literal.arguments[i])))
                shown.insert(literal.index, call);
            break;
        }
    }
    if (buildsViews(file))
        addShownFields(file, shown);
    // Through a name that a call shows.
    const QHash<QString, QList<int>> bound = boundLiterals(file);
    for (auto it = callOpening().globalMatch(file.skeleton); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto places = calls.constFind(match.captured(1));
        if (places == calls.cend())
            continue;
        const QStringList arguments = argumentsAt(file.skeleton, match.capturedEnd() - 1);
        for (int i = 0; i < arguments.size(); ++i) {
            if (!places->isEmpty() && !places->contains(i))
                continue;
            for (const QString& name : namesHandedOn(arguments[i])) {
                for (int index : bound.value(name))
                    shown.insert(index, match.captured(1) + QStringLiteral(" ← ") + name);
            }
        }
    }
    QList<ShownLiteral> result;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        result.append({it.key(), it.value()});
    std::sort(result.begin(), result.end(),
              [](const ShownLiteral& a, const ShownLiteral& b) { return a.index < b.index; });
    return result;
}
