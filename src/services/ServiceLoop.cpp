/*
 * Gives HTTP, remote settings and the ad network their turn in each update, in that order.
 */
#include "services/ServiceLoop.h"

#include "platform/net/HttpClient.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/RemoteSettings.h"

namespace zumlo {

void ServiceLoop::Update() {
    net::Http::Poll();
    RemoteSettings::Poll();
    ads::AdNetwork::Get().Update();
}

}  // namespace zumlo
