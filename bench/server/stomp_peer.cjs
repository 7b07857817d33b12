// A minimal STOMP peer on Node's https and the ws library, to compare the development
// server with: the same TLS port layout (POST /api/register, the WebSocket endpoint), and
// one MESSAGE for every SEND, as the server would answer a single-player match (a result
// after the tenth row). It parses each frame and JSON body and writes JSON, as the server
// does, but keeps no game.
//
//   node stomp_peer.cjs WS_MODULE_DIR CERT KEY

'use strict';
const fs = require('fs');
const https = require('https');
const [wsDir, certFile, keyFile] = process.argv.slice(2);
const { WebSocketServer } = require(wsDir);

let players = 0;

function frame(command, headers, body = '') {
  let out = command + '\n';
  for (const [k, v] of Object.entries(headers)) out += k + ':' + v + '\n';
  return out + '\n' + body + '\0';
}

function parse(text) {
  const blank = text.indexOf('\n\n');
  const lines = text.slice(0, blank).split('\n');
  const headers = {};
  for (const line of lines.slice(1)) {
    const colon = line.indexOf(':');
    const name = line.slice(0, colon);
    if (!(name in headers)) headers[name] = line.slice(colon + 1);
  }
  const nul = text.indexOf('\0', blank + 2);
  return { command: lines[0], headers, body: text.slice(blank + 2, nul < 0 ? undefined : nul) };
}

function answer(dest, body, state) {
  if (dest === '/topic/matcher/start') {
    state.rows = 0;
    return [{ event: 'started' }];
  }
  if (dest === '/topic/match/fetch') {
    return [{
      event: 'provideMatch',
      match: {
        id: 'm-' + state.user, matchType: 3, createdDate: new Date().toISOString(),
        players: [{ user: { id: state.user, name: state.user, tag: 1, level: 1, loss: 0, win: 0 } }],
      },
    }];
  }
  if (dest === '/topic/match/submit') {
    const word = JSON.parse(body).word;
    const row = { event: 'submitted', me: true, entity: [0, 0, 0, 0, word.length > 4 ? 1 : 0] };
    return ++state.rows < 10 ? [row] : [row, { event: 'draw', current: true, answer: word }];
  }
  return [{ event: 'canceled' }];
}

const server = https.createServer({ cert: fs.readFileSync(certFile), key: fs.readFileSync(keyFile) }, (req, res) => {
  req.resume();
  req.on('end', () => {
    if (req.method === 'POST' && req.url === '/api/register') {
      res.writeHead(200, { 'content-type': 'application/json' });
      res.end(JSON.stringify({ id_token: 'token-' + ++players }));
    } else {
      res.writeHead(404);
      res.end();
    }
  });
});

const wss = new WebSocketServer({ server, path: '/websocket/app/websocket', perMessageDeflate: false });
wss.on('connection', (ws) => {
  const state = { user: 'u' + ++players, rows: 0, subs: {}, sent: 0 };
  const send = (command, headers, body) => ws.send(frame(command, headers, body));
  ws.on('message', (data) => {
    const f = parse(data.toString());
    if (f.command === 'CONNECT' || f.command === 'STOMP') {
      send('CONNECTED', { version: '1.2', 'user-name': state.user, 'heart-beat': '0,0' });
    } else if (f.command === 'SUBSCRIBE') {
      state.subs[f.headers.destination] = f.headers.id;
    } else if (f.command === 'SEND') {
      const dest = '/user/' + state.user + '/queue/match';
      for (const event of answer(f.headers.destination, f.body, state)) {
        const body = JSON.stringify(event);
        send('MESSAGE', {
          subscription: state.subs[dest], 'message-id': 'm-' + ++state.sent, destination: dest,
          'content-type': 'application/json', 'content-length': Buffer.byteLength(body),
        }, body);
      }
    }
    if (f.headers.receipt !== undefined) send('RECEIPT', { 'receipt-id': f.headers.receipt });
  });
});

server.listen(0, '127.0.0.1', () => console.log('listening on 127.0.0.1:' + server.address().port));
process.on('SIGTERM', () => process.exit(0));
