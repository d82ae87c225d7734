#include "ShownTexts.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// Calls that hand their argument on unchanged (string wrappers and the arguments of a format).
const QSet<QString>& passingCalls()
{
    static const QSet<QString> calls = {"QStringLiteral", "QLatin1String", "QLatin1StringView",
                                        "QString",        "fromUtf8",      "fromLatin1",
                                        "QStringView",    "arg",           "QStringList",
                                        "QVariant",       "fromValue"};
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
        {"QLineEdit", {0}},
        {"QTextEdit", {0}},
        {"QPlainTextEdit", {0}},
        {"setPlainText", any},
        {"setHtml", any},
        {"setMarkdown", any},
        {"insertPlainText", any},
        {"appendPlainText", any},
        {"showText", {1}},
        // Painted texts.
        {"drawText", any},
        {"drawStaticText", any},
        {"QStaticText", {0}},
        {"QTextLayout", {0}},
        {"QTextDocument", {0}},
        {"addText", any},
        {"elidedText", {0}},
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

struct HandedOn {
    QList<int> literals; // indices of literals
    QStringList names;
};

// What an expression hands on as it is: literals and names standing alone, joined with "+",
// chosen with "?:", in parentheses or inside a call that passes its argument on. A function's
// name counts for its result and a member's ("row.word", "rowOf(tool).title") for that field,
// not for the object it is taken from; a call's own arguments and a subscript are their business.
HandedOn handedOn(const QString& expression)
{
    static const QRegularExpression token(
        QStringLiteral(R"(@(\d+)@|[A-Za-z_]\w*|::|->|[(){}\[\]]|[^\s\w])"));
    static const QSet<QString> keywords = {"return", "case", "else", "co_return", "throw"};
    HandedOn result;
    QString previous;
    // The name just met, while only its call's parentheses follow it: a member access after it
    // makes it the object, not the text.
    qsizetype object = -1;
    for (auto it = token.globalMatch(expression); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString word = match.captured();
        const bool name = word[0].isLetter() || word[0] == u'_';
        if (match.hasCaptured(1)) {
            result.literals << match.captured(1).toInt();
            object = -1;
        } else if (word == u'(' || word == u'{' || word == u'[') {
            const bool afterName = !previous.isEmpty() &&
                                   (previous[0].isLetter() || previous[0] == u'_') &&
                                   !keywords.contains(previous);
            const bool call = afterName || previous == u')' || previous == u']';
            if (word == u'[' || (call && !passingCalls().contains(previous))) {
                const qsizetype close = closingBracket(expression, match.capturedStart());
                while (it.hasNext() && it.peekNext().capturedStart() <= close)
                    it.next();
            } else {
                object = -1;
            }
        } else if (name) {
            result.names << word;
            object = result.names.size() - 1;
        } else if (word == u'.' || word == QLatin1String("->") || word == QLatin1String("::")) {
            if (object >= 0)
                result.names.removeAt(object);
            object = -1;
        } else {
            object = -1;
        }
        previous = word;
    }
    return result;
}

// The end of the expression that starts at `from`: the first ";" or "," outside brackets, or
// the bracket that closes one opened before it.
qsizetype expressionEnd(const QString& code, qsizetype from)
{
    int depth = 0;
    for (qsizetype i = from; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'(' || c == u'{' || c == u'[')
            ++depth;
        else if ((c == u')' || c == u'}' || c == u']') && --depth < 0)
            return i;
        else if ((c == u';' || c == u',') && depth == 0)
            return i;
    }
    return code.size();
}

// What names are bound to: constants, variables and fields ("kTitle = …", "row.word = …",
// "text += …", "QString label(…)") and what a function returns ("return …;").
struct Bindings {
    QHash<QString, QList<HandedOn>> byName;
    QSet<QString> functions; // the names bound by what they return
};

Bindings boundExpressions(const SourceFile& file)
{
    static const QRegularExpression assignment(
        QStringLiteral(R"(\b([A-Za-z_]\w*)\s*(?:\[\w*\]\s*)?(?:\+=|=(?!=)))"));
    static const QRegularExpression construction(
        QStringLiteral(R"(\b(?:QString|QLatin1String|QStringView|QStringList|QVariant|auto)\s+)"
                       R"(([A-Za-z_]\w*)\s*[({])"));
    static const QRegularExpression returned(QStringLiteral(R"(\breturn\b)"));
    const QString& code = file.skeleton;
    Bindings bindings;
    QHash<QString, QList<HandedOn>>& bound = bindings.byName;
    for (auto it = assignment.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype from = match.capturedEnd();
        bound[match.captured(1)] << handedOn(code.mid(from, expressionEnd(code, from) - from));
    }
    for (auto it = construction.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype open = match.capturedEnd() - 1;
        bound[match.captured(1)] << handedOn(
            code.mid(open + 1, closingBracket(code, open) - open - 1));
    }
    for (auto it = returned.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString function = enclosingFunction(code, match.capturedStart());
        if (function.isEmpty())
            continue;
        const qsizetype from = match.capturedEnd();
        bound[function] << handedOn(code.mid(from, expressionEnd(code, from) - from));
        bindings.functions.insert(function);
    }
    return bindings;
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

// Calls that put a value in a model's cell, shown when the role is one the view shows as text.
bool putsShownCell(const QString& call, const QString& arguments)
{
    static const QSet<QString> calls = {"setData", "setItemData", "setHeaderData"};
    static const QRegularExpression shownRole(
        QStringLiteral(R"(\b(?:DisplayRole|EditRole|ToolTipRole|StatusTipRole|WhatsThisRole|)"
                       R"(AccessibleTextRole|AccessibleDescriptionRole)\b)"));
    return calls.contains(call) && shownRole.match(arguments).hasMatch();
}

// Functions whose result is shown: a model's cells and headers, and the functions named as a
// text is ("summaryText", "title", "countLabel"…; not a key's, which is looked up).
bool returnsShownText(const QString& function)
{
    static const QRegularExpression summary(QStringLiteral(R"(^(?:\w*Summary|summary\w+)$)"));
    return function == QLatin1String("data") || function == QLatin1String("headerData") ||
           summary.match(function).hasMatch() ||
           (textName().match(function).hasMatch() && !function.endsWith(QLatin1String("Key")));
}

} // namespace

bool isInterfaceFile(const SourceFile& file)
{
    static const QStringList lowerLayers = {"src/model/", "src/platform/", "src/storage/",
                                            "src/state/"};
    return std::none_of(lowerLayers.begin(), lowerLayers.end(),
                        [&](const QString& layer) { return file.path.startsWith(layer); });
}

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
    for (const SourceLiteral& literal : file.literals) {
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
    // Through names: what a text call's arguments name, a model's cells, a summary's result.
    const Bindings bindings = boundExpressions(file);
    const QHash<QString, QList<HandedOn>>& bound = bindings.byName;
    QList<std::pair<QString, QString>> reached; // a name and what shows it
    for (auto it = callOpening().globalMatch(file.skeleton); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString call = match.captured(1);
        const qsizetype open = match.capturedEnd() - 1;
        const auto places = calls.constFind(call);
        const bool cell = putsShownCell(
            call, file.skeleton.mid(open, closingBracket(file.skeleton, open) - open));
        if (places == calls.cend() && !cell)
            continue;
        const QStringList arguments = argumentsAt(file.skeleton, open);
        for (int i = 0; i < arguments.size(); ++i) {
            if (!cell && !places->isEmpty() && !places->contains(i))
                continue;
            const HandedOn argument = handedOn(arguments[i]);
            for (int index : argument.literals)
                shown.insert(index, call);
            for (const QString& name : argument.names)
                reached.append({name, call + QStringLiteral(" ← ") + name});
        }
    }
    if (isInterfaceFile(file)) {
        for (const QString& function : bindings.functions) {
            if (returnsShownText(function))
                reached.append({function, function + QStringLiteral("()")});
        }
    }
    QSet<QString> followed;
    while (!reached.isEmpty()) {
        const auto [name, through] = reached.takeLast();
        if (followed.contains(name))
            continue;
        followed.insert(name);
        for (const HandedOn& expression : bound.value(name)) {
            for (int index : expression.literals) {
                if (!shown.contains(index))
                    shown.insert(index, through);
            }
            for (const QString& next : expression.names)
                reached.append({next, through});
        }
    }
    const QSet<int> compared = comparedLiterals(file);
    QList<ShownLiteral> result;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        if (!compared.contains(it.key()))
            result.append({it.key(), it.value()});
    }
    std::sort(result.begin(), result.end(),
              [](const ShownLiteral& a, const ShownLiteral& b) { return a.index < b.index; });
    return result;
}

bool readsAsWords(const QString& text)
{
    static const QRegularExpression placeholder(
        QStringLiteral(R"(%(?:\d+\$)?(?:@|l{0,2}[dius]|\.?\d*f|\d+))"));
    static const QRegularExpression twoWords(
        QStringLiteral(R"(\p{L}{2,}[,;:.!?)…»"]*\s+[(¿¡«"]*\p{L}{2,})"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression capitalised(
        QStringLiteral(R"(^[\s\p{P}]*\p{Lu}\p{Ll}+[\s\p{P}]*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression twoLetters(QStringLiteral(R"(\p{L}.*\p{L})"),
                                               QRegularExpression::UseUnicodePropertiesOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
    QString words = text;
    words.remove(QStringLiteral("Quillmere")).remove(placeholder);
    if (!twoLetters.match(words).hasMatch())
        return false;
    const bool beyondAscii = std::any_of(
        words.begin(), words.end(), [](QChar c) { return c.unicode() > 0x7f && c.isLetter(); });
    return beyondAscii || twoWords.match(words).hasMatch() || capitalised.match(words).hasMatch();
}

namespace {

// The literals written in a part of a file's skeleton.
QSet<int> literalsIn(QStringView part)
{
    static const QRegularExpression marker(QStringLiteral("@(\\d+)@"));
    QSet<int> literals;
    for (auto m = marker.globalMatch(part); m.hasNext();)
        literals.insert(m.next().captured(1).toInt());
    return literals;
}

// Calls whose texts go to the diagnostic log, never to the screen.
const QSet<QString>& logCalls()
{
    static const QSet<QString> calls = {
        "appStateLog",     "diagnosticLog", "debugLog", "log",    "logUndecodableOnce",
        "storageDebugLog", "fprintf",       "qFatal",   "qDebug", "qInfo",
        "qWarning",        "qCritical"};
    return calls;
}

// Calls whose literal arguments (at the places given, or any) are names the code or the system
// reads, never the user: object and property names, style sheets, fonts and styles, formats of
// dates and numbers, files and folders, keys of settings and maps, patterns, and the English
// diagnostics of errors (which the errors' descriptions stand for on the screen).
const TextCalls& unshownCalls()
{
    static const QSet<int> any;
    static const TextCalls calls = {
        {"setObjectName", any}, {"findChild", any},
        {"findChildren", any},  {"setProperty", {0}},
        {"property", {0}},      {"setStyleSheet", any},
        {"QFont", {0}},         {"setFamily", any},
        {"setFamilies", any},   {"create", any},
        {"toString", any},      {"fromString", any},
        {"filePath", any},      {"absoluteFilePath", any},
        {"QDir", any},          {"QFile", any},
        {"QFileInfo", any},     {"mkpath", any},
        {"value", {0}},         {"QRegularExpression", any},
        {"runtime_error", any}, {"logic_error", any},
        {"out_of_range", any},  {"invalid_argument", any},
        {"raiseError", any},    {"fail", any},
    };
    return calls;
}

// Calls that look for a text in another ("contains", "startsWith", "containsAny"…), and those
// that make or keep an error ("DecodingError", "setLastFFmpegError").
bool isUnshownCallName(const QString& call)
{
    static const QRegularExpression name(QStringLiteral(
        R"(^(?:contains\w*|startsWith|endsWith|indexOf|lastIndexOf|remove|removeAll|split|count|)"
        R"([A-Z]\w*Error|set\w*Error)$)"));
    return name.match(call).hasMatch();
}

// The literals of what is given to a name that holds an error's diagnostic ("*error = …",
// "errorText = …", "composeFailure = …") and of a variable built of a type that reads names
// ("QFont font(…)", "QDir folder(…)").
QSet<int> boundToUnshown(const SourceFile& file)
{
    static const QRegularExpression errorName(
        QStringLiteral(R"(\b(\w*(?:[Ee]rror|[Ff]ailure)\w*)\s*(?:\+=|=(?!=)))"));
    static const QRegularExpression namesType(QStringLiteral(
        R"(\b(?:QFont|QDir|QFile|QFileInfo|QRegularExpression|QSettings)\s+\w+\s*([({]))"));
    const QString& code = file.skeleton;
    QSet<int> unshown;
    const auto take = [&](qsizetype from, qsizetype to) {
        unshown += literalsIn(QStringView(code).sliced(from, to - from));
    };
    for (auto it = errorName.globalMatch(code); it.hasNext();) {
        const qsizetype from = it.next().capturedEnd();
        take(from, expressionEnd(code, from));
    }
    for (auto it = namesType.globalMatch(code); it.hasNext();) {
        const qsizetype open = it.next().capturedStart(1);
        take(open, closingBracket(code, open));
    }
    return unshown;
}

// The literals of the statements that begin with one of Qt's log macros, whether in its
// parentheses or streamed after it ("qCDebug(lcMedia) << …", "qWarning().noquote() << …").
QSet<int> streamedLogLiterals(const SourceFile& file)
{
    static const QRegularExpression macro(
        QStringLiteral(R"(\bqC?(?:Debug|Info|Warning|Critical)\s*\()"));
    QSet<int> logged;
    for (auto it = macro.globalMatch(file.skeleton); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        int depth = 1;
        qsizetype end = match.capturedEnd();
        for (; end < file.skeleton.size(); ++end) {
            const QChar c = file.skeleton[end];
            if (c == u'(' || c == u'{' || c == u'[')
                ++depth;
            else if (c == u')' || c == u'}' || c == u']')
                --depth;
            else if (c == u';' && depth <= 0)
                break;
            if (depth < 0)
                break;
        }
        logged += literalsIn(
            QStringView(file.skeleton).sliced(match.capturedStart(), end - match.capturedStart()));
    }
    return logged;
}

// The literals an error is made of beside its kind ("{MediaErrorKind::damaged, …}",
// "fail(MediaErrorKind::cancelled, …)"): English diagnostics that its kind's description
// replaces on the screen.
QSet<int> errorDiagnostics(const SourceFile& file)
{
    static const QRegularExpression kind(QStringLiteral(R"(\b\w*ErrorKind::\w+)"));
    QSet<int> diagnostics;
    for (auto it = kind.globalMatch(file.skeleton); it.hasNext();) {
        const qsizetype at = it.next().capturedStart();
        // The bracket that holds the kind.
        int depth = 0;
        qsizetype open = at - 1;
        for (; open >= 0; --open) {
            const QChar c = file.skeleton[open];
            if (c == u')' || c == u'}' || c == u']')
                ++depth;
            else if ((c == u'(' || c == u'{' || c == u'[') && --depth < 0)
                break;
        }
        if (open < 0)
            continue;
        diagnostics += literalsIn(
            QStringView(file.skeleton).sliced(open, closingBracket(file.skeleton, open) - open));
    }
    return diagnostics;
}

} // namespace

QSet<int> loggedLiterals(const SourceFile& file)
{
    QSet<int> logged = streamedLogLiterals(file);
    for (const SourceLiteral& literal : file.literals) {
        if (std::any_of(literal.calls.begin(), literal.calls.end(),
                        [](const QString& call) { return logCalls().contains(call); }))
            logged.insert(literal.index);
    }
    return logged;
}

QSet<int> unshownLiterals(const SourceFile& file)
{
    QSet<int> unshown = loggedLiterals(file) + comparedLiterals(file) + errorDiagnostics(file) +
                        boundToUnshown(file);
    for (const SourceLiteral& literal : file.literals) {
        for (int i = 0; i < literal.calls.size(); ++i) {
            const QString& call = literal.calls[i];
            if (passingCalls().contains(call))
                continue;
            const auto places = unshownCalls().constFind(call);
            if (isUnshownCallName(call) ||
                (places != unshownCalls().cend() &&
                 (places->isEmpty() || places->contains(literal.arguments[i]))))
                unshown.insert(literal.index);
            break;
        }
    }
    return unshown;
}
