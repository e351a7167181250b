/*
 * Checks the archive reply handlers and the JSON shapes of the bridge replies. The first test
 * registers two handlers, delivers results by id and records what each callback hears in one
 * shared list, so order and count are checked together. The second reads and writes literal JSON
 * to pin the wire names.
 */
#include "sdk/services/cloud_archive_records.h"

#include <gtest/gtest.h>

#include "sdk/services/http_records.h"

namespace Kestro {
namespace {

// The mini-game bridge answers each archive request by its handler's id.
TEST(CloudArchiveHandlers, EachReplyReachesItsOwnHandlerOnce) {
  std::vector<std::string> heard;
  auto keys = CallBackHandler::Make<GetCloudArchiveKeysHandler>(
      [&](CloudArchiveGetKeysResult r) {
        heard.push_back("keys:" + std::to_string(r.KeyVersion.size()));
      },
      [&](std::string e) { heard.push_back("keys fail:" + e); });
  auto data = CallBackHandler::Make<GetCloudArchiveDataHandler>(
      [&](CloudArchiveGetDateResult r) {
        heard.push_back("data:" + r.Key + "/" + std::to_string(r.Version) + "/" + r.Content);
      },
      [&](std::string e) { heard.push_back("data fail:" + e); });
  // The handler made second is answered first: only the id decides who hears a reply, not the
  // order of creation.
  GetCloudArchiveDataHandler::Deliver(data->GetCallBackID(), {true, "k", 3, "c", ""});
  GetCloudArchiveKeysHandler::Deliver(keys->GetCallBackID(), {false, {}, "no user"});
  GetCloudArchiveKeysHandler::Deliver(keys->GetCallBackID(),
                                      {true, {{"a", 1}}, ""});  // already answered
  // Three deliveries but two entries: the repeated keys reply left no trace.
  EXPECT_EQ(heard, (std::vector<std::string>{"data:k/3/c", "keys fail:no user"}));
}

TEST(CloudArchiveHandlers, BridgeReplyShapesReadTheirWireNames) {
  const auto rsp = ZJson::FromJson<HttpGetRsp>(
      R"({"success":false,"errResult":{"errMsg":"timeout","errno":5}})");
  EXPECT_EQ(rsp.errResult.errMsg, "timeout");
  EXPECT_EQ(rsp.errResult.errno_, 5);
  // The member errno_ has to appear as "errno" in the text, without the underscore.
  EXPECT_EQ(ZJson::ToJson(HttpPostRspErrData{"x", 2}), R"({"errMsg":"x","errno":2})");
  const auto keys = ZJson::FromJson<GetCloudArchiveKeysRsp>(
      R"({"success":true,"keys":[{"key":"a","version":7}]})");
  EXPECT_EQ(keys.keys, (std::vector<ArchiveKeyInfo>{{"a", 7}}));
}

}  // namespace
}  // namespace Kestro
