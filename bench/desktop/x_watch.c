/* Watches an X display for the first top-level window mapped after it starts and prints, on
 * the monotonic clock in milliseconds, when it was mapped and when something was first drawn
 * into it (the first damage report). Used by compare.py:
 *   x_watch            prints "ready", then "map T W H" and "damage T", then exits. */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <time.h>

static double NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Windows may vanish between their map and our query (toolkits' probe windows): not fatal.
static int IgnoreErrors(Display* dpy, XErrorEvent* e) {
    (void)dpy;
    (void)e;
    return 0;
}

int main(int argc, char** argv) {
    // With "-v", every damage report for two seconds after the map (to see what a program draws).
    const int verbose = argc > 1 && argv[1][0] == '-' && argv[1][1] == 'v';
    XSetErrorHandler(IgnoreErrors);
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "x_watch: cannot open the display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        fprintf(stderr, "x_watch: the server has no DAMAGE extension\n");
        return 1;
    }
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    printf("ready\n");
    fflush(stdout);
    // A program may replace its first window (SDL does when its renderer needs OpenGL): every
    // top-level window mapped is watched, the first map is the one reported.
    int mapped = 0;
    double mappedAt = 0;
    for (;;) {
        XEvent e;
        XNextEvent(dpy, &e);
        const double t = NowMs();
        if (e.type == MapNotify && !e.xmap.override_redirect) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(dpy, e.xmap.window, &a) || a.width < 100 || a.height < 100)
                continue;
            if (!mapped) {
                mapped = 1;
                mappedAt = t;
                printf("map %.1f %d %d\n", t, a.width, a.height);
                fflush(stdout);
            }
            Damage damage = XDamageCreate(dpy, e.xmap.window, XDamageReportNonEmpty);
            // The server reports a newly mapped window as damaged at once; that is not a
            // drawing of the program's, so it is dropped.
            XSync(dpy, False);
            XDamageSubtract(dpy, damage, None, None);
            XSync(dpy, False);
            XEvent drop;
            while (XCheckTypedEvent(dpy, damageEvent + XDamageNotify, &drop)) {
            }
        } else if (mapped && e.type == damageEvent + XDamageNotify) {
            const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)&e;
            XDamageSubtract(dpy, d->damage, None, None);
            printf("damage %.1f %d %d %d %d\n", t, d->area.x, d->area.y, d->area.width,
                   d->area.height);
            fflush(stdout);
            if (!verbose || t - mappedAt > 2000)
                return 0;
        }
    }
}
