#pragma once
// Where a test finds the helper programs and fixtures it uses. Run as an
// ordinary user (tests/run_as_plain_user.sh), a test cannot count on
// reaching the build or the checkout, which may lie below a folder that
// other users cannot enter: it then runs from a folder of its own, named
// by TAMBERLUNE_TEST_PLACE, that holds copies of them.

#include <QString>

// `built`, the path of a helper or fixture in the build or the checkout,
// or the copy of the same name in the test's own folder when it has one.
QString TestAsset(const QString& built);
