#pragma once

class TClockRequests;
class TWebSwitch;

// What the web page's address window works on: the server it shows, and the clock's requests,
// through which its switch turns the server on, off or to another port. Both outlive it.
struct TWebLinkSubject {
    TWebSwitch& web;
    TClockRequests& requests;
};
