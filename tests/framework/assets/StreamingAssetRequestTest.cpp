/*
 * Checks that a web request which gets no timely answer ends with an error, and that a request for
 * a local file is finished by the time Send returns. The slow route answers after 3000 ms against
 * a wait limit of 50 ms, so the limit wins by a wide margin even on a slow machine.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/assets/StreamingAssetRequest.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"

using namespace engine;

namespace {

class StreamingAssetRequestTest : public testsupport::EngineTest {};

TEST_F(StreamingAssetRequestTest, ARequestThatDoesNotFinishEndsWithAnError) {
    testsupport::LocalHttpServer server;
    server.Route("/never", [](const auto&) {
        testsupport::LocalHttpServer::Response r(200, "late");
        r.delay = std::chrono::milliseconds(3000);
        return r;
    });
    StreamingAssetRequest::SetWaitLimit(std::chrono::milliseconds(50));
    // Sent without a time limit of its own: the wait ends it.
    auto request = WebRequest::Get(server.Url("/never"));
    request->SendWebRequest();
    // Blocks until the limit has passed and then aborts the request, which is why isDone holds
    // without any further step.
    StreamingAssetRequest::WaitUntilDone(*request);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_EQ(request->text(), "");

    // Sent here: the request's own limit ends it just the same.
    auto sent = StreamingAssetRequest::Send(server.Url("/never"));
    StreamingAssetRequest::WaitUntilDone(*sent);
    EXPECT_TRUE(sent->isDone());
    // Just the presence of an error is checked, since its wording depends on which limit ends the
    // request.
    EXPECT_FALSE(sent->error().empty());
}

TEST_F(StreamingAssetRequestTest, LocalFilesAreDoneWhenSent) {
    const std::string file = dataDir() + "/a.txt";
    std::ofstream(file) << "abc";
    auto request = StreamingAssetRequest::Send("jar:file://" + file);
    // Nothing is waited for in between, so the file must have been read inside Send.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "abc");
}

}  // namespace
