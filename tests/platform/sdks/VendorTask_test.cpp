/*
 * Checks when a Task runs its continuations: in a later frame than the one in which the task
 * finished, whether they were added before or after that. A finished task queues them with
 * MainThreadCompletions, and stepping the world delivers them. The cases also cover a second
 * finish, which is ignored, cancellation, and an engine that restarts with continuations still
 * queued.
 */
#include "platform/sdks/common/Task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

using vendor::MainThreadCompletions;
using vendor::Task;

class VendorTaskTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    std::vector<std::string> ran;
};

TEST_F(VendorTaskTest, ContinuationRunsInALaterFrameThanTheCompletion) {
    Task<int> task;
    int64_t frameRan = -1;
    task.continueWithOnMainThread([&](const Task<int>& t) {
        frameRan = engine::Time::frameCount();
        ran.push_back("value " + std::to_string(t.result().value_or(-1)));
    });
    world.step();  // frame 1: completes during its update
    struct Completer : engine::Component {
        // A copy of the test's task. Copies share one state, so completing this one in update()
        // also completes the original, which carries the continuation.
        Task<int> task;
        void update() override { task.complete(7); }
    };
    auto& completer = engine::GameObject::create("completer").addComponent<Completer>();
    completer.task = task;
    world.step();  // frame 2: the component starts and completes the task in its update
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(task.isCompleted());
    world.step();  // frame 3
    EXPECT_EQ(ran, (std::vector<std::string>{"value 7"}));
    EXPECT_EQ(frameRan, 3);
}

TEST_F(VendorTaskTest, ContinuationAddedAfterCompletionWaitsForTheNextFrame) {
    Task<int> task;
    task.complete(1);
    task.complete(2);  // a task finishes once
    task.continueWithOnMainThread([&](const Task<int>& t) { ran.push_back(std::to_string(*t.result())); });
    EXPECT_TRUE(ran.empty());
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"1"}));
}

TEST_F(VendorTaskTest, CanceledTaskHasNoResultAndStillCallsBack) {
    Task<int> task;
    task.continueWithOnMainThread([&](const Task<int>& t) {
        // A canceled task gives an empty result, so a continuation has to check before it reads
        // the value.
        ran.push_back(std::string(vendor::toString(t.status())) + (t.result() ? " with result" : " without result"));
    });
    task.cancel();
    task.complete(3);  // too late
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"Canceled without result"}));
}

TEST_F(VendorTaskTest, ContinuationsQueuedWhenTheEngineEndsAreDropped) {
    Task<int> task;
    task.continueWithOnMainThread([&](const Task<int>&) { ran.push_back("ran"); });
    task.complete(1);
    // Completing queues the continuation at once, though it waits for a frame; the restart comes
    // before that frame and empties the queue.
    EXPECT_EQ(MainThreadCompletions::pending(), 1u);
    world.restart();
    EXPECT_EQ(MainThreadCompletions::pending(), 0u);
    world.step();
    EXPECT_TRUE(ran.empty());
    // The new engine delivers what is posted to it.
    Task<int> next;
    next.continueWithOnMainThread([&](const Task<int>&) { ran.push_back("next"); });
    next.complete(2);
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"next"}));
}

}  // namespace
