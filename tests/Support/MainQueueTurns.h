#pragma once

// Runs the main queue for `turns` rounds without a fixed wait: each round queues a marker behind
// everything queued so far and runs the event loop until the marker has run. After one round every
// block queued before the call has run; each further round also runs what the previous round's
// blocks queued in turn.
void runMainQueueTurns(int turns);
