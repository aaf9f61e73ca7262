// A test that uses what the program keeps beside itself (its logs folder) runs in
// a child process started from a link of the test program in a fresh folder, so
// that this folder is the test's alone: nothing another test or an earlier run
// left there is seen, and nothing the test leaves there stays. Such a test begins
//   if (!qvr1::testing::InOwnFolder()) return qvr1::testing::RunCurrentTestInOwnFolder();
#pragma once

namespace qvr1::testing {

// True in that child.
bool InOwnFolder();

// Runs the current test in the child and waits for it; the child's output is this
// process's output, and a child that fails, dies or runs no test fails the test.
void RunCurrentTestInOwnFolder();

}  // namespace qvr1::testing
