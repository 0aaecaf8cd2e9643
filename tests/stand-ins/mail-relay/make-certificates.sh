#!/usr/bin/env bash
# Makes the test certificate authority that the test build trusts for the SMTP relay, and the
# relay stand-in's certificate (127.0.0.1 and localhost) signed by it. The authority's key is
# thrown away, so nothing else can ever be signed by it. Run again only to replace them.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 36500 \
  -subj "/CN=Tamrodel test relay authority" -keyout "$work/ca-key.pem" -out test-ca.pem \
  -addext "basicConstraints=critical,CA:true" -addext "keyUsage=critical,keyCertSign"
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj "/CN=127.0.0.1" \
  -keyout relay-key.pem -out "$work/relay.csr"
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n' >"$work/ext"
openssl x509 -req -in "$work/relay.csr" -CA test-ca.pem -CAkey "$work/ca-key.pem" \
  -set_serial 1 -days 36500 -extfile "$work/ext" -out relay-cert.pem
