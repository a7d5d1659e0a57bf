#pragma once
// Lets the windows show that the program is busy while a statement waits
// for another program's lock or runs long.
#include <functional>
namespace StatementActivity {
enum class Event { Waiting, Running, Finished };
using Observer = std::function<void(Event)>;
// Installs the observer; an empty function removes it.
void SetObserver(Observer observer);
// Called by the connection: Waiting each time a statement retries a lock,
// Running every few milliseconds while a statement runs long, Finished when
// a statement that reported Waiting or Running is done.
void Notify(Event event);
// The windows ask the statement under way to stop (the user gave up the
// batch in its middle); the connection interrupts it at its next look, and
// the statement fails as stopped. Asked until taken back.
void AskStop(bool stop);
bool StopAsked();
}  // namespace StatementActivity
