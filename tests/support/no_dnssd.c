/* The few DNS-SD calls the print system's sample IPP printer makes as it
 * starts, answered without an mDNS daemon: it is announced nowhere, and is
 * reached only at the address a test gives its queue. Loaded into that
 * printer alone (LD_PRELOAD); its event loop is still the real library's. */
#include <stddef.h>

typedef struct AvahiClient AvahiClient;
typedef struct AvahiEntryGroup AvahiEntryGroup;

static char client;
static char group;

AvahiClient* avahi_client_new(const void* poll, int flags, void* callback, void* data, int* error)
{
    (void)poll;
    (void)flags;
    (void)callback;
    (void)data;
    if (error)
        *error = 0;
    return (AvahiClient*)&client;
}

int avahi_client_errno(AvahiClient* c)
{
    (void)c;
    return 0;
}

const char* avahi_client_get_host_name_fqdn(AvahiClient* c)
{
    (void)c;
    return "localhost";
}

AvahiEntryGroup* avahi_entry_group_new(AvahiClient* c, void* callback, void* data)
{
    (void)c;
    (void)callback;
    (void)data;
    return (AvahiEntryGroup*)&group;
}

/* Announcing and its parts succeed and do nothing. */
int avahi_entry_group_add_service_strlst(void) { return 0; }
int avahi_entry_group_add_service_subtype(void) { return 0; }
int avahi_entry_group_commit(AvahiEntryGroup* g)
{
    (void)g;
    return 0;
}
int avahi_entry_group_free(AvahiEntryGroup* g)
{
    (void)g;
    return 0;
}
