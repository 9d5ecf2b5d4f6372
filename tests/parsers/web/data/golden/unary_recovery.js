delete );
