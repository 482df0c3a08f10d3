/* Stands in for the ALSA sequencer, which Qtractor needs before it starts
 * its audio engine and which a headless machine without /dev/snd lacks:
 * loaded with LD_PRELOAD, every sequencer call Qtractor makes on a handle
 * succeeds and does nothing, no client or port is ever listed, and the poll
 * descriptor is a pipe that never becomes readable. The calls on info
 * records stay libasound's. */
#include <errno.h>
#include <poll.h>
#include <unistd.h>

static int handle;
static int never_readable[2] = {-1, -1};

int snd_seq_open(void **seq, const char *name, int streams, int mode)
{
    (void)name, (void)streams, (void)mode;
    if (never_readable[0] < 0 && pipe(never_readable) != 0)
        return -errno;
    *seq = &handle;
    return 0;
}

int snd_seq_poll_descriptors_count(void *seq, short events) { (void)seq, (void)events; return 1; }

int snd_seq_poll_descriptors(void *seq, struct pollfd *fds, unsigned int space, short events)
{
    (void)seq;
    if (space < 1)
        return 0;
    fds[0].fd = never_readable[0];
    fds[0].events = events & POLLIN;
    fds[0].revents = 0;
    return 1;
}

int snd_seq_client_id(void *seq) { (void)seq; return 128; }
int snd_seq_event_input(void *seq, void **event) { (void)seq; *event = 0; return -EAGAIN; }
int snd_seq_event_input_pending(void *seq, int fetch) { (void)seq, (void)fetch; return 0; }

/* Listing ends at once: no other client, no port. */
int snd_seq_query_next_client(void *seq, void *info) { (void)seq, (void)info; return -ENOENT; }
int snd_seq_query_next_port(void *seq, void *info) { (void)seq, (void)info; return -ENOENT; }
int snd_seq_query_port_subscribers(void *seq, void *query) { (void)seq, (void)query; return -ENOENT; }
int snd_seq_get_any_client_info(void *seq, int client, void *info) { (void)seq, (void)client, (void)info; return -ENOENT; }
int snd_seq_get_any_port_info(void *seq, int client, int port, void *info)
{
    (void)seq, (void)client, (void)port, (void)info;
    return -ENOENT;
}

/* Everything else succeeds and does nothing. */
#define SUCCEEDS(name) \
    int name(void *seq, ...) { (void)seq; return 0; }
SUCCEEDS(snd_seq_close)
SUCCEEDS(snd_seq_set_client_name)
SUCCEEDS(snd_seq_alloc_queue)
SUCCEEDS(snd_seq_free_queue)
SUCCEEDS(snd_seq_control_queue)
SUCCEEDS(snd_seq_create_simple_port)
SUCCEEDS(snd_seq_delete_simple_port)
SUCCEEDS(snd_seq_drain_output)
SUCCEEDS(snd_seq_drop_input)
SUCCEEDS(snd_seq_drop_output)
SUCCEEDS(snd_seq_event_output)
SUCCEEDS(snd_seq_event_output_direct)
SUCCEEDS(snd_seq_get_port_info)
SUCCEEDS(snd_seq_set_port_info)
SUCCEEDS(snd_seq_get_queue_status)
SUCCEEDS(snd_seq_get_queue_tempo)
SUCCEEDS(snd_seq_set_queue_tempo)
SUCCEEDS(snd_seq_set_queue_timer)
SUCCEEDS(snd_seq_remove_events)
SUCCEEDS(snd_seq_subscribe_port)
SUCCEEDS(snd_seq_unsubscribe_port)
