/*
 * Splits one command line among several Qt Test objects and adds up their failures. RunTestClasses
 * first sorts the arguments into options and function names, then builds a fresh argument list for
 * each object, matching names through HasFunction and the object's meta-object. TakesValue keeps
 * the value of an option from being taken for a function name.
 */
#include "TestClasses.h"

#include <QByteArray>
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

// The options of Qt Test that take the next argument as their value.
bool TakesValue(const QByteArray& option)
{
    static const QList<QByteArray> withValue{"-o",           "-eventdelay",  "-keydelay",     "-mousedelay",
                                             "-maxwarnings", "-perfcounter", "-minimumvalue", "-minimumtotal",
                                             "-iterations",  "-median",      "-repeat"};
    return withValue.contains(option);
}

// Whether `name` ("function" or "function:tag") names a test function of
// the class.
bool HasFunction(const QObject* testClass, const QByteArray& name)
{
    const qsizetype colon = name.indexOf(':');
    const QByteArray function = colon < 0 ? name : name.left(colon);
    // indexOfMethod wants the full signature, so "selection:nothing" is looked up as
    // "selection()".
    const int index = testClass->metaObject()->indexOfMethod(function + "()");
    return index >= 0 && testClass->metaObject()->method(index).methodType() == QMetaMethod::Slot;
}

}  // namespace

int RunTestClasses(int argc, char* argv[], std::initializer_list<QObject*> classes)
{
    std::vector<char*> options{argv[0]};
    std::vector<char*> functions;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith('-')) {
            options.push_back(argv[i]);
            // In "-o out.txt", out.txt must stay behind its option.
            if (TakesValue(argument) && i + 1 < argc)
                options.push_back(argv[++i]);
        } else {
            functions.push_back(argv[i]);
        }
    }

    int failed = 0;
    bool first = true;
    for (QObject* testClass : classes) {
        std::vector<char*> arguments = options;
        for (char* function : functions) {
            // A name no class has goes to the first, which reports it.
            const bool anyHasIt = std::any_of(classes.begin(), classes.end(), [function](const QObject* other) {
                return HasFunction(other, function);
            });
            if (HasFunction(testClass, function) || (first && !anyHasIt))
                arguments.push_back(function);
        }
        first = false;
        // Names were given but none is for this class; options alone would run all its functions.
        if (!functions.empty() && arguments.size() == options.size())
            continue;
        failed += QTest::qExec(testClass, static_cast<int>(arguments.size()), arguments.data());
    }
    // An exit status keeps eight bits, so 256 failures would read as success.
    return std::min(failed, 127);
}
