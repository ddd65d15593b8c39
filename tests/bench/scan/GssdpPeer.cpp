// SPDX-License-Identifier: MIT
// The peer of scan_watch.sh: a GSSDP resource browser for the devices' type on one interface,
// printing "available USN" as each device becomes available, until EXPECTED devices have come
// or TIMEOUT_MS has passed. GSSDP searches the standard SSDP group only; the simulators of the
// benchmark answer there too (lumisca-devsim --group).
//   lumisca-gssdp-peer INTERFACE EXPECTED TIMEOUT_MS
#include <libgssdp/gssdp.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "discovery/protocol/SsdpProtocol.h"

namespace {

struct Browse {
    GMainLoop* loop = nullptr;
    long expected = 0;
    long available = 0;
};

void OnAvailable(GSSDPResourceBrowser*, const char* usn, gpointer, gpointer data) {
    Browse& browse = *static_cast<Browse*>(data);
    std::printf("available %s\n", usn);
    std::fflush(stdout);
    if (++browse.available >= browse.expected) {
        g_main_loop_quit(browse.loop);
    }
}

gboolean OnTimeout(gpointer data) {
    g_main_loop_quit(static_cast<Browse*>(data)->loop);
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s INTERFACE EXPECTED TIMEOUT_MS\n", argv[0]);
        return 2;
    }
    GError* error = nullptr;
    GSSDPClient* client = gssdp_client_new_full(argv[1], nullptr, 0, GSSDP_UDA_VERSION_1_0, &error);
    if (client == nullptr) {
        std::fprintf(stderr, "lumisca-gssdp-peer: %s\n", error != nullptr ? error->message : "?");
        return 1;
    }
    Browse browse;
    browse.loop = g_main_loop_new(nullptr, FALSE);
    browse.expected = std::strtol(argv[2], nullptr, 10);
    GSSDPResourceBrowser* browser = gssdp_resource_browser_new(client, std::string(kSsdpDeviceType).c_str());
    g_signal_connect(browser, "resource-available", G_CALLBACK(OnAvailable), &browse);
    g_timeout_add(guint(std::strtoul(argv[3], nullptr, 10)), OnTimeout, &browse);
    gssdp_resource_browser_set_active(browser, TRUE);
    g_main_loop_run(browse.loop);
    std::fprintf(stderr, "lumisca-gssdp-peer: %ld of %ld devices\n", browse.available,
                 browse.expected);
    g_object_unref(browser);
    g_object_unref(client);
    g_main_loop_unref(browse.loop);
    return browse.available >= browse.expected ? 0 : 1;
}
