#pragma once
// Several Qt Test classes in one program, each given only its own share of
// the command line: the options go to every class, and a named test
// function ("name" or "name:data tag") only to the class that has it. A
// class none of whose functions is named does not run; with no function
// named, every class runs. A name that no class has is given to the first,
// which reports it as not found.

#include <QObject>

#include <initializer_list>

// The number of failed tests over all classes, as QTest::qExec counts them.
int RunTestClasses(int argc, char* argv[], std::initializer_list<QObject*> classes);
