/*
 * Runs pipelines built from scripted tasks and checks which tasks ran, in what order and with what
 * final status. A builder owns a context and a task queue; Build makes a pipeline over them, and
 * ExecuteAsync prepares the queued tasks and then runs them one after another, choosing by run
 * case. Tasks write their names into the shared context, which the tests read back as a trace.
 * Tasks that finish at once complete the run inside the call, while a waiting task needs engine
 * frames to go on. The last two tests use the shared PipelineExecutor, which queues whole
 * pipelines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Pipeline/PipelineBuilder.h"
#include "support/EngineTest.h"

using namespace Modules::Trellis::Pipeline;

namespace {

struct RunContext : IPipelineContext {
    std::vector<std::string> ran;
};

// CancelThenSucceed and ReturnCanceled differ on purpose: the first calls Cancel() on the
// pipeline, the second only returns the status Canceled.
enum class Act { Succeed, Throw, CancelThenSucceed, ReturnCanceled, Wait };

// A task that notes its name in the context and then does what it is told.
class ScriptedTask final : public IPipelineTask<RunContext> {
public:
    ScriptedTask(std::string name, PipelineTaskRunCase runCase, Act act = Act::Succeed)
        : name(std::move(name)), runCase(runCase), act(act) {}

    PipelineTaskRunCase RunCase() const override { return runCase; }
    // Constant, so the results seen in these tests come from what ExecuteAsync returns or throws
    // and not from this value.
    PipelineTaskStatus Status() const override { return PipelineTaskStatus::None; }
    void Prepare(const std::shared_ptr<IPipeline<>>&) override { ++prepared; }
    engine::Task<PipelineTaskStatus> ExecuteAsync(std::shared_ptr<IPipeline<>> pipeline,
                                                  std::shared_ptr<RunContext> context) override {
        // Noted before acting, so a task that throws or waits is still in the trace. A name
        // missing from it means that ExecuteAsync was not called.
        context->ran.push_back(name);
        switch (act) {
            case Act::Throw:
                // Thrown straight out of the call and not through a faulted task, so the pipeline
                // has to guard the call itself.
                throw std::runtime_error(name + " broke");
            case Act::CancelThenSucceed:
                pipeline->Cancel();
                break;
            case Act::ReturnCanceled:
                return engine::Task<>::FromResult(PipelineTaskStatus::Canceled);
            case Act::Wait:
                // Stays incomplete until the test sets a result on gate, which lets the test hold
                // a run in the middle.
                return gate.GetTask();
            case Act::Succeed:
                break;
        }
        return engine::Task<>::FromResult(PipelineTaskStatus::Succeeded);
    }

    std::string name;
    PipelineTaskRunCase runCase;
    Act act;
    int prepared = 0;
    engine::TaskCompletionSource<PipelineTaskStatus> gate;
};

// A task written for any context.
class AnyContextTask final : public IPipelineTask<IPipelineContext> {
public:
    PipelineTaskRunCase RunCase() const override { return PipelineTaskRunCase::None; }
    PipelineTaskStatus Status() const override { return PipelineTaskStatus::None; }
    void Prepare(const std::shared_ptr<IPipeline<>>&) override {}
    engine::Task<PipelineTaskStatus> ExecuteAsync(std::shared_ptr<IPipeline<>>,
                                                  std::shared_ptr<IPipelineContext> context) override {
        // Kept as a bare pointer for an identity check only; it does not keep the context alive.
        seen = context.get();
        return engine::Task<>::FromResult(PipelineTaskStatus::Succeeded);
    }
    const IPipelineContext* seen = nullptr;
};

class PipelineTest : public testsupport::EngineTest {
protected:
    // Returns the task as well as queuing it, so that a test can later read prepared or open the
    // gate.
    std::shared_ptr<ScriptedTask> Add(PipelineBuilder<RunContext>& builder, std::string name,
                                      PipelineTaskRunCase runCase = PipelineTaskRunCase::None, Act act = Act::Succeed) {
        auto task = std::make_shared<ScriptedTask>(std::move(name), runCase, act);
        builder.AddTask(task);
        return task;
    }
    std::vector<std::string> ErrorTexts(const PipelineBase& p) {
        std::vector<std::string> texts;
        // Held in a local so that it outlives the loop; a range-for does not keep alive a
        // temporary that a chained call was made on.
        const engine::AggregateException all = p.Exceptions();
        for (const auto& e : all.InnerExceptions()) {
            try {
                // An exception_ptr cannot be read directly; rethrowing it is the way to get at the
                // text.
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                texts.push_back(x.what());
            }
        }
        return texts;
    }
};

using RC = PipelineTaskRunCase;

// ran lists the names expected in the trace, in order; tasks left out of it must have been
// skipped.
struct RunCaseRow {
    const char* label;
    std::vector<std::tuple<const char*, RC, Act>> tasks;
    std::vector<std::string> ran;
    PipelineStatus result;
};

TEST_F(PipelineTest, RunCasesDecideWhichTasksRunAndTheResult) {
    // A throw in A makes the run Failed, so B with None is skipped and C with OnFailure runs. In
    // the third row B runs because of that failure and then cancels: the expected trace goes on
    // with only the Always task E, and the result is Canceled, not Failed. A task that merely
    // returns Canceled changes nothing, so its successor runs and the result is Succeeded. An
    // empty queue also succeeds.
    const std::vector<RunCaseRow> rows = {
        {"all clean",
         {{"A", RC::None, Act::Succeed}, {"B", RC::OnSuccess, Act::Succeed}},
         {"A", "B"},
         PipelineStatus::Succeeded},
        {"failure skips all but OnFailure",
         {{"A", RC::None, Act::Throw}, {"B", RC::None, Act::Succeed}, {"C", RC::OnFailure, Act::Succeed}},
         {"A", "C"},
         PipelineStatus::Failed},
        {"cancel skips all but OnCancel and wins over a failure",
         {{"A", RC::None, Act::Throw},
          {"B", RC::OnFailure, Act::CancelThenSucceed},
          {"C", RC::OnFailure, Act::Succeed},
          {"D", RC::OnCancel, Act::Succeed},
          {"E", RC::Always, Act::Succeed}},
         {"A", "B", "E"},
         PipelineStatus::Canceled},
        {"a Canceled result requests nothing",
         {{"A", RC::None, Act::ReturnCanceled}, {"B", RC::None, Act::Succeed}},
         {"A", "B"},
         PipelineStatus::Succeeded},
        {"empty", {}, {}, PipelineStatus::Succeeded},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row gets a new builder, since the queue and the trace belong to it and would carry
        // over.
        auto builder = PipelineBuilder<>::Create<RunContext>();
        std::vector<std::shared_ptr<ScriptedTask>> tasks;
        for (const auto& [name, runCase, act] : row.tasks) tasks.push_back(Add(builder, name, runCase, act));
        auto pipeline = builder.Build();
        auto run = pipeline->ExecuteAsync();
        // No task in the table waits, so the run must be complete on return, without a single
        // engine frame. This is asserted before Result() is read.
        ASSERT_TRUE(run.IsCompletedSuccessfully());
        EXPECT_EQ(run.Result(), row.result);
        EXPECT_EQ(pipeline->Status(), row.result);
        EXPECT_TRUE(pipeline->IsCompleted());
        EXPECT_EQ(builder.Context()->ran, row.ran);
        // Skipped tasks count as well: preparation covers the whole queue once, before run cases
        // decide anything.
        for (const auto& t : tasks) EXPECT_EQ(t->prepared, 1) << t->name;
    }
    EXPECT_TRUE(log->Contains(engine::LogType::Exception, "A broke"));
}

TEST_F(PipelineTest, AThrowingTaskIsLoggedRegisteredAndTheNextOnFailureTaskRuns) {
    auto builder = PipelineBuilder<>::Create<RunContext>();
    Add(builder, "A", RC::None, Act::Throw);
    Add(builder, "B");
    Add(builder, "C", RC::OnFailure);
    auto pipeline = builder.Build();
    EXPECT_EQ(pipeline->ExecuteAsync().Result(), PipelineStatus::Failed);
    EXPECT_TRUE(pipeline->HasFailedTasks());
    // The error reaches two places, the pipeline's own list and the log. B adds nothing to the
    // list because it is skipped and so cannot fail.
    EXPECT_EQ(ErrorTexts(*pipeline), std::vector<std::string>{"A broke"});
    EXPECT_TRUE(log->Contains(engine::LogType::Exception, "A broke"));
    EXPECT_EQ(builder.Context()->ran, (std::vector<std::string>{"A", "C"}));
}

TEST_F(PipelineTest, TaskStatusesOfOneRun) {
    // Built directly with an empty queue, because the tasks are handed one at a time to the helper
    // that a run uses. This shows the status of each task, which a full run does not return.
    auto pipeline = std::make_shared<Pipeline<RunContext>>(
        std::make_shared<RunContext>(), std::vector<std::shared_ptr<IPipelineTask<IPipeline<>, RunContext>>>{});
    auto ok = std::make_shared<ScriptedTask>("ok", RC::None);
    auto bad = std::make_shared<ScriptedTask>("bad", RC::None, Act::Throw);
    auto skipped = std::make_shared<ScriptedTask>("skipped", RC::OnCancel);
    auto context = pipeline->Context();
    // The helper is instantiated for the general interface, so the pointer is converted once here.
    std::shared_ptr<IPipeline<>> any = pipeline;
    auto run = [&](const std::shared_ptr<ScriptedTask>& task) {
        return PipelineUtilities::ExecuteTaskAsync<IPipeline<>, RunContext>(any, task, context).Result();
    };
    EXPECT_EQ(run(ok), PipelineTaskStatus::Succeeded);
    EXPECT_EQ(run(bad), PipelineTaskStatus::Failed);
    EXPECT_FALSE(pipeline->HasFailedTasks());  // set by the run, not by the task helper
    pipeline->Cancel();
    // Cancel() turns the choice around: the OnCancel task now runs, while ok, which succeeded
    // before, is passed over and reports None.
    EXPECT_EQ(run(skipped), PipelineTaskStatus::Succeeded);
    EXPECT_EQ(run(ok), PipelineTaskStatus::None);
    EXPECT_TRUE(log->Contains(engine::LogType::Exception, "bad broke"));
}

TEST_F(PipelineTest, ARunWaitsForItsTasksOnTheMainThreadAndRunsTasksAddedMeanwhile) {
    auto builder = PipelineBuilder<>::Create<RunContext>();
    auto waiting = Add(builder, "A", RC::None, Act::Wait);
    auto pipeline = builder.Build();
    auto run = pipeline->ExecuteAsync();
    EXPECT_EQ(pipeline->Status(), PipelineStatus::Running);
    auto late = std::make_shared<ScriptedTask>("late", RC::None);
    // Pushed into the live queue while A is still waiting. The run takes tasks from this queue as
    // it goes, so it finds the new one once A is done.
    pipeline->TasksQueue().push_back(late);
    waiting->gate.TrySetResult(PipelineTaskStatus::Succeeded);
    // Opening the gate does not resume the run on the spot. It goes on only when the engine runs
    // frames, which keeps the following tasks on the main thread.
    EXPECT_FALSE(run.IsCompleted());
    ASSERT_TRUE(engine->RunUntil([&] { return run.IsCompleted(); }, 5));
    EXPECT_EQ(run.Result(), PipelineStatus::Succeeded);
    EXPECT_EQ(builder.Context()->ran, (std::vector<std::string>{"A", "late"}));
    // The preparation pass was over before this task arrived, so a task added during a run has to
    // work without Prepare.
    EXPECT_EQ(late->prepared, 0);
}

TEST_F(PipelineTest, ASecondRunAndAPrepareErrorFaultTheRun) {
    auto builder = PipelineBuilder<>::Create<RunContext>();
    Add(builder, "A");
    auto pipeline = builder.Build();
    pipeline->ExecuteAsync().Wait();
    // The refusal comes back as a faulted task; the call itself does not throw, so a caller that
    // ignores the task would not notice.
    auto again = pipeline->ExecuteAsync();
    ASSERT_TRUE(again.IsFaulted());
    EXPECT_THROW(
        {
            try {
                again.Result();
            } catch (const engine::AggregateException& e) {
                // Result() wraps the error in an AggregateException, so the text is searched for
                // inside the message and not compared as a whole.
                EXPECT_TRUE(std::string(e.what()).find("The pipeline is already awaiting execution.") !=
                            std::string::npos);
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception after the
                // text has been checked.
                throw;
            }
        },
        engine::AggregateException);
    // The refused second run leaves the outcome of the first untouched.
    EXPECT_EQ(pipeline->Status(), PipelineStatus::Succeeded);

    struct BadPrepare final : IPipelineTask<RunContext> {
        PipelineTaskRunCase RunCase() const override { return RC::None; }
        PipelineTaskStatus Status() const override { return PipelineTaskStatus::None; }
        void Prepare(const std::shared_ptr<IPipeline<>>&) override { throw std::runtime_error("no prepare"); }
        engine::Task<PipelineTaskStatus> ExecuteAsync(std::shared_ptr<IPipeline<>>,
                                                      std::shared_ptr<RunContext>) override {
            ADD_FAILURE() << "must not run";
            return engine::Task<>::FromResult(PipelineTaskStatus::Succeeded);
        }
    };
    auto broken = PipelineBuilder<>::Create<RunContext>();
    broken.AddTask(std::make_shared<BadPrepare>());
    auto failing = broken.Build();
    EXPECT_TRUE(failing->ExecuteAsync().IsFaulted());
    // The error struck before any task ran, and the status remains Running. The returned task, not
    // Status(), tells that this run has ended in a fault.
    EXPECT_EQ(failing->Status(), PipelineStatus::Running);
}

TEST_F(PipelineTest, TwoPipelinesFromOneBuilderShareItsQueue) {
    auto builder = PipelineBuilder<>::Create<RunContext>();
    Add(builder, "A");
    Add(builder, "B");
    auto first = builder.Build();
    auto second = builder.Build();
    EXPECT_EQ(first->ExecuteAsync().Result(), PipelineStatus::Succeeded);
    // The first run emptied the shared queue, so the second finds no tasks and succeeds like the
    // empty row above. The trace therefore holds each name once and not twice.
    EXPECT_EQ(second->ExecuteAsync().Result(), PipelineStatus::Succeeded);
    EXPECT_EQ(builder.Context()->ran, (std::vector<std::string>{"A", "B"}));
}

TEST_F(PipelineTest, ATaskForAnyContextRunsOverASpecificOne) {
    auto builder = PipelineBuilder<>::Create<RunContext>();
    auto general = std::make_shared<AnyContextTask>();
    builder.AddTask(general);
    builder.Build()->ExecuteAsync().Wait();
    // The same object arrives, seen through its base interface; no converted copy of the context
    // is made.
    EXPECT_EQ(general->seen, builder.Context().get());

    auto plain = PipelineBuilder<>::Create();
    // Without a context type the builder supplies a placeholder context, so tasks still receive an
    // object and not null.
    EXPECT_NE(dynamic_cast<NullPipelineContext*>(plain.Context().get()), nullptr);
}

TEST_F(PipelineTest, TheExecutorRunsPipelinesInTurnAndLogsStartAndFinishOnce) {
    auto firstBuilder = PipelineBuilder<>::Create<RunContext>();
    // Holds the first pipeline open, so that the others can be observed while they wait their
    // turn.
    auto gateTask = Add(firstBuilder, "first", RC::None, Act::Wait);
    // Created by the test and handed to the builder, so the trace of the second pipeline can be
    // read directly.
    auto secondContext = std::make_shared<RunContext>();
    auto secondBuilder = PipelineBuilder<>::Create(secondContext);
    Add(secondBuilder, "second");
    auto thirdBuilder = PipelineBuilder<>::Create<RunContext>();
    Add(thirdBuilder, "third", RC::None, Act::Throw);

    auto first = firstBuilder.BuildAndSubmit();
    auto second = secondBuilder.BuildAndSubmit();
    EXPECT_TRUE(PipelineExecutor::Instance()->IsRunning());
    EXPECT_EQ(first->Status(), PipelineStatus::Running);
    EXPECT_EQ(second->Status(), PipelineStatus::WaitingToRun);
    // A pipeline that is still waiting is refused too, even by the executor that already holds it.
    EXPECT_THROW(PipelineExecutor::Instance()->Add(second), engine::InvalidOperationException);

    // Frames pass with the gate closed. The second pipeline must not start in them, although
    // nothing but its turn holds it back.
    engine->RunFrames(3);
    EXPECT_TRUE(secondContext->ran.empty());
    gateTask->gate.TrySetResult(PipelineTaskStatus::Succeeded);
    // Submitted before the next frame, while the executor is still busy. It joins the current
    // stretch of work, which is why only one start and one finish are logged below.
    auto third = thirdBuilder.BuildAndSubmit();
    engine->RunFrames(5);
    EXPECT_EQ(first->Status(), PipelineStatus::Succeeded);
    EXPECT_EQ(second->Status(), PipelineStatus::Succeeded);
    // The failed pipeline does not keep the executor busy: IsRunning() is false afterwards and the
    // finish is still logged.
    EXPECT_EQ(third->Status(), PipelineStatus::Failed);
    EXPECT_TRUE(log->Contains(engine::LogType::Exception, "third broke"));
    EXPECT_FALSE(PipelineExecutor::Instance()->IsRunning());

    std::vector<std::string> lines;
    for (const auto& m : log->messages(engine::LogType::Log)) {
        // rfind with position 0 can match only at the start, so this is a prefix test that drops
        // log lines from other sources.
        if (m.rfind("Executor: ", 0) == 0) lines.push_back(m);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Executor: Started.", "Executor: Finished."}));
}

TEST_F(PipelineTest, AnAddedPipelineFailsWithTheExecutorText) {
    auto pipeline = PipelineBuilder<>::Create().Build();
    PipelineExecutor::Instance()->Add(pipeline);
    try {
        // Goes to the same executor and is refused as well: having been added once is enough, even
        // for a pipeline without tasks.
        PipelineExecutor::Instance()->Add(pipeline);
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The pipeline is already added to another pipeline executor");
    }
}

}  // namespace
